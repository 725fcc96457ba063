#pragma once
// The window as a loadable library (trivolute_window, app/WindowModule.cpp): testApp with the kit,
// the panel and the views, and through them freeglut, GL and X. The program opens it
// (LoadableModule) only when it is started without options, so that the command line loads none
// of those libraries.

namespace WindowModule {

// The library's file name, beside the program or under lib/trivolute/.
constexpr const char* libraryFile = "libtrivolute_window.so";
// Its entry point: opens the window and runs the application until it quits; returns only when
// the window cannot be opened, with the process's exit status.
constexpr const char* runSymbol = "trivoluteRunWindow";

}  // namespace WindowModule

extern "C" int trivoluteRunWindow();
using RunWindowEntry = decltype(&trivoluteRunWindow);
