#pragma once
// The meaning of a message box button, as the box reports it back to the page that asked.
enum class MB { INVALID = -1, YES = 0, NO, OK, CANCEL, QUIT, CONTINUE, RETRY, LATER, RATE, WATCH, COUNT };
