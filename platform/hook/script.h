#pragma once
// The test hook as a script: the program's input comes from a file of
// commands, one a line, run whenever the window system waits for input (also
// inside message boxes and menus). Timers run on a virtual clock that only
// the script moves. Everything the hook sees goes to the log, one line each.
//
//   tap X Y | hold X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2
//   key NAME | keydown NAME | keyup NAME    (left right up down enter back escape
//                                            f1 f2 end, a letter, ctrl+LETTER)
//   turn                       swap the screen's sides (the motion sensor)
//   advance MS                 move the clock, timers firing in order
//   settle [MS]                move the clock while timers of 100 ms or less run
//   answer box yes|no|ok | answer menu ID|cancel | answer dialog N
//   setting KEY NAME VALUE     write a registry value
//   screenshot FILE [X Y W H]  write the screen (or a part) as PNG
//   expect TEXT | expect-not TEXT   a log line since the last mark begins with TEXT
//   expect-pixel X Y RRGGBB    the screen's colour there
//   tv-screenshot FILE [X Y W H] | expect-tv-pixel X Y RRGGBB   the same of the second display
//   component absent|present NAME   a driver ("ISE1:", "quarrite_Sublcd.dll") or program
//   mark                       later expects look only at later lines
//   await-handover MS          wait (real time) for a later start's hand-over; hand-overs
//                              arrive only here
//   command ID                 a command to the foreground window
//   close | echo TEXT
#include <cstdio>
#include <string>

namespace plat {

// Reads the script and installs it as the input; false when it cannot be read.
bool StartScript(const std::string& path, FILE* log);
// Expectations that did not hold.
int ScriptFailures();

}  // namespace plat
