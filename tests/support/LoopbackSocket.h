#pragma once
// TCP sockets on 127.0.0.1 for test servers and the checks that wait for them.

namespace testsupport {

// A socket listening on 127.0.0.1 at a port the system picks, which is written
// to `port`; -1 when none can be made.
int ListenOnLoopback(int backlog, int& port);

// A TCP connection to 127.0.0.1:`port`; the socket, or -1 when nobody answers.
int ConnectToLoopback(int port);

}  // namespace testsupport
