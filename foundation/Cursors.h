// The game's own cursors: the numbers of the screen's cursor list that start-up fills from the program's
// pictures (crmain.cur, crdragone.cur, ... in that order). A number without a picture shows the arrow.
#pragma once

#include "platform/Forms.h"

const TCursor crMain = 3, crDragOne = 4, crDragMany = 5, crDragMoney = 6, crDragReject = 7, crDragQuest = 8;
