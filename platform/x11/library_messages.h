// SPDX-License-Identifier: MIT
// What the X libraries write on standard error. Xlib gives up on a stream
// from the server that it cannot follow (a reply or an error out of
// sequence, as a server that talks nonsense sends) with three lines of its
// own and a failed assertion, which would abort the process. So standard
// error is held in a buffer of the program's, written out after each batch
// of events, and the program answers failed assertions: where Xlib gives
// up, its lines are dropped and the program says in one line what
// happened, and ends with exit code 1.
#pragma once

#include "event_loop.h"

namespace platform {

class LibraryMessages {
public:
    LibraryMessages(const X11Connection& connection, EventLoop& loop);
    ~LibraryMessages();
    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;
};

}
