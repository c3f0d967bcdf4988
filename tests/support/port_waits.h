// How long the tests let the program wait for a peer on a pseudo-terminal, and
// how long they wait for the program's bytes at the peer.
#pragma once

#include "runtime/serial.h"

// A wait for bytes that are sure to come: generous, since a busy machine may
// hold the peer's thread, the program, or the kernel's push of the bytes back
// for seconds. A passing run never reaches it: the wait ends when the bytes come.
inline constexpr int kBytesDueMs = 10000;

// The caps of the program's port waits in a test whose peer sends: its answer
// (the first byte after the port was opened or written to) is waited for as
// bytes that are due; the quiet after it, which ends what the peer sends, costs
// `quietMs`.
inline RtComCap AnsweringPeerCap(int quietMs) { return {kBytesDueMs, quietMs}; }

// The caps in a test whose peer never sends: every wait costs `quietMs`.
inline RtComCap SilentPeerCap(int quietMs) { return {quietMs, quietMs}; }
