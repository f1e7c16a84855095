# Installs the desktop entry with the installed executable's full path in its Exec line, quoted as the desktop entry
# format quotes an argument: the menu then finds the game in a prefix that is on no path (~/.local/bin before the
# next login, /opt/kestrane/bin). Run by the install, with KESTRANE_SRC and KESTRANE_BIN set.
set(path "${CMAKE_INSTALL_PREFIX}/bin/kestrane")
# Inside the quotes \, ", ` and $ take a backslash; the file's own escapes then double every backslash.
string(REPLACE "\\" "\\\\" path "${path}")
foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\${c}" path "${path}")
endforeach()
string(REPLACE "\\" "\\\\" path "${path}")
set(KESTRANE_EXECUTABLE "${path}")
configure_file("${KESTRANE_SRC}/packaging/org.example.kestrane.desktop"
               "${KESTRANE_BIN}/packaging/org.example.kestrane.desktop" @ONLY)
file(INSTALL "${KESTRANE_BIN}/packaging/org.example.kestrane.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
