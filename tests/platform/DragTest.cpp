/*
 * Checks drag and drop between frames, from the press that arms a drag to the freeing of its drag
 * object. Panels builds the form and counts the events: a press on the source image calls
 * BeginDrag on its frame, OnStartDrag supplies a PanelDrag, OnDragOver on the image under the
 * pointer accepts or refuses it, and OnDragDrop and OnEndDrag record the outcome. DragTo leaves
 * the button down, so a test can look at the drag in progress before Release or Esc ends it.
 */
#include <gtest/gtest.h>

#include "support/Driver.h"

namespace {

// The game's kind of drag object: it names its source and lets an accepting target pick the cursor.
struct PanelDrag : TDragObject {
    // Goes up in the constructor and down in the destructor, so zero after a drag shows that the
    // object allocated in OnStartDrag was freed.
    static int Alive;
    TControl* SourceFrame = nullptr;
    TCursor Cursor = 0;
    PanelDrag() { ++Alive; }
    ~PanelDrag() override { --Alive; }
    // An accepting target's OnDragOver must have set Cursor before this is asked; 7 marks a
    // refusal, so the tests can tell the two apart from CurrentCursor.
    TCursor GetDragCursor(bool accepted, int, int) override { return accepted ? Cursor : 7; }
};
int PanelDrag::Alive = 0;

// Two frames, each an image inside, on one form: the left one drags, the others take or refuse drops.
struct Panels {
    TForm* form;
    TFrame *source, *accepting, *refusing;
    TImage *sourceImg, *acceptingImg, *refusingImg;
    int starts = 0, drops = 0, ends = 0, overs = 0;
    // A non-null marker that points at no object and must not be dereferenced: a null found here
    // later proves that OnEndDrag ran and reported no target.
    TObject* endTarget = reinterpret_cast<TObject*>(1);
    TObject* droppedSource = nullptr;

    Panels() {
        form = new TForm(Application);
        form->SetBounds(0, 0, 400, 200);
        source = Frame("fSource", 10, &sourceImg);
        accepting = Frame("fAccepting", 140, &acceptingImg);
        refusing = Frame("fRefusing", 270, &refusingImg);
        sourceImg->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
            // False means the drag does not start at once but waits for the pointer to pass the
            // threshold, so a plain press can still become a click.
            if (b == mbLeft) source->BeginDrag(false);
        };
        source->OnStartDrag = [this](TObject*, TDragObject*& obj) {
            ++starts;
            auto* d = new PanelDrag;
            d->SourceFrame = source;
            obj = d;
        };
        source->OnEndDrag = [this](TObject*, TObject* target, int, int) {
            ++ends;
            endTarget = target;
        };
        acceptingImg->OnDragOver = [this](TObject*, TObject* src, int, int, TDragState, bool& accept) {
            ++overs;
            accept = false;
            auto* d = dynamic_cast<PanelDrag*>(src);
            // A source that is not a PanelDrag gives null from the cast and stays refused, as does
            // a drag that began on this same frame.
            if (d && d->SourceFrame && d->SourceFrame != accepting) {
                d->Cursor = 4;
                accept = true;
            }
        };
        acceptingImg->OnDragDrop = [this](TObject*, TObject* src, int, int) {
            ++drops;
            // The static cast relies on OnDragOver having accepted the source, which it does for a
            // PanelDrag alone; a test that accepts other sources must replace this handler too.
            droppedSource = static_cast<PanelDrag*>(src)->SourceFrame;
        };
        refusingImg->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };
        // Shares the drops counter, so a drop wrongly delivered here breaks the tests that expect
        // none.
        refusingImg->OnDragDrop = [this](TObject*, TObject*, int, int) { ++drops; };
        form->Show();
    }
    ~Panels() { delete form; }

    // The image fills its frame, so the mouse meets the image and not the frame. At x = 10, 140
    // and 270 with a width of 106, the frames leave 24 pixels of bare form between them.
    TFrame* Frame(const char* name, int x, TImage** img) {
        auto* f = new TFrame(form);
        f->Name = name;
        f->SetBounds(x, 10, 106, 72);
        *img = new TImage(f);
        (*img)->SetBounds(0, 0, 106, 72);
        return f;
    }
};

TEST(Drag, DropOnAnAcceptingFrameWithItsCursorAndTheObjectFreed) {
    TDriver d;
    Panels p;
    d.DragTo(p.sourceImg, 20, 20, p.acceptingImg, 50, 30);
    EXPECT_EQ(p.starts, 1);
    EXPECT_EQ(PanelDrag::Alive, 1);
    EXPECT_EQ(Application->CurrentCursor(), 4);
    d.Release(p.acceptingImg, 50, 30);
    EXPECT_EQ(p.drops, 1);
    EXPECT_EQ(p.droppedSource, p.source);
    EXPECT_EQ(p.ends, 1);
    // The reported target is the image under the pointer, not the frame around it.
    EXPECT_EQ(p.endTarget, p.acceptingImg);
    EXPECT_EQ(PanelDrag::Alive, 0);
    EXPECT_FALSE(Application->DragActive());
}

TEST(Drag, RefusedOrCancelledDragsDropNothing) {
    struct Case {
        const char* name;
        // Called in mid-drag, with the button still down over the accepting image.
        std::function<void(TDriver&, Panels&)> finish;
    } cases[] = {
        {"released over a refusing frame",
         [](TDriver& d, Panels& p) {
             d.MoveTo(p.refusingImg, 40, 40);
             EXPECT_EQ(Application->CurrentCursor(), 7);
             d.Release(p.refusingImg, 40, 40);
         }},
        {"released over the bare form",
         [](TDriver& d, Panels& p) {
             d.MoveTo(p.form, 200, 150);
             EXPECT_EQ(Application->CurrentCursor(), 7);
             d.Release(p.form, 200, 150);
         }},
        {"released back over its own frame",
         [](TDriver& d, Panels& p) {
             d.MoveTo(p.sourceImg, 30, 30);
             d.Release(p.sourceImg, 30, 30);
         }},
        {"Esc over an accepting frame",
         [](TDriver& d, Panels& p) {
             d.Key(VK_ESCAPE);
             EXPECT_FALSE(Application->DragActive());
             // The drag is already over, so this release must add neither a drop nor a second
             // OnEndDrag.
             d.Release(p.acceptingImg, 50, 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDriver d;
        Panels p;
        d.DragTo(p.sourceImg, 20, 20, p.acceptingImg, 50, 30);
        c.finish(d, p);
        EXPECT_EQ(p.drops, 0);
        EXPECT_EQ(p.ends, 1);
        EXPECT_EQ(p.endTarget, nullptr);
        EXPECT_EQ(PanelDrag::Alive, 0);
    }
}

TEST(Drag, NoDragStartsBeforeTheThreshold) {
    TDriver d;
    Panels p;
    int clicks = 0;
    p.sourceImg->OnClick = [&](TObject*) { ++clicks; };
    d.Press(p.sourceImg, 20, 20);
    // Moves by exactly the threshold, which is not yet enough: with a threshold of 5 the pointer
    // goes from 20 to 25 and no drag starts.
    d.MoveTo(p.sourceImg, 20 + Mouse->DragThreshold, 20);
    d.Release(p.sourceImg, 20 + Mouse->DragThreshold, 20);
    EXPECT_EQ(p.starts, 0);
    EXPECT_EQ(p.ends, 0);
    EXPECT_EQ(clicks, 1) << "a press that never became a drag is a click";
}

TEST(Drag, ASourceWithoutDragObjectTravelsAsItself) {
    TDriver d;
    Panels p;
    p.source->OnStartDrag = nullptr;
    TObject* seen = nullptr;
    // The handler set by Panels would refuse a bare frame, so this one accepts whatever comes and
    // notes what it was.
    p.acceptingImg->OnDragOver = [&](TObject*, TObject* src, int, int, TDragState, bool& accept) {
        seen = src;
        accept = true;
    };
    p.acceptingImg->OnDragDrop = [&](TObject*, TObject* src, int, int) { p.drops += src == p.source; };
    d.DragTo(p.sourceImg, 20, 20, p.acceptingImg, 50, 30);
    EXPECT_EQ(seen, p.source);
    EXPECT_EQ(Application->CurrentCursor(), crDrag);
    d.Release(p.acceptingImg, 50, 30);
    EXPECT_EQ(p.drops, 1);
    EXPECT_EQ(p.endTarget, p.acceptingImg);
}

} // namespace
