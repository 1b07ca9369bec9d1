// rowquill-test-http-server: the tests' local HTTP server with its scripted routes, for trying
// the link check by hand and for the manual's screenshots. Prints its port, then serves until
// its standard input ends.
#include "LocalHttpServer.h"

#include <iostream>
#include <string>

int main() {
    LocalHttpServer server;
    std::cout << server.port() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    server.stop();
    return 0;
}
