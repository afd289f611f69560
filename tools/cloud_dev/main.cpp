// vandelorp-cloud-dev: serves the cloud-save and e-mail registration
// endpoints over TLS on a loopback address until SIGINT or SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <thread>

#include "cloud_dev/cloud_dev_options.h"
#include "cloud_dev/cloud_dev_server.h"
#include "cloud_dev/cloud_dev_store.h"

int main(int argc, char** argv) {
    using namespace Vandelorp::CloudDev;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << CloudDevOptions::Usage();
            return 0;
        }
    std::string error;
    const auto options = CloudDevOptions::Parse(
        args, [](const char* name) { return std::getenv(name); }, error);
    if (!options) {
        std::cerr << "vandelorp-cloud-dev: " << error << "\n" << CloudDevOptions::Usage();
        return 2;
    }

    // The stop signals are taken by one thread only (the server's own threads
    // inherit the blocked mask), which then stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    CloudDevStore store;
    if (!store.Open(options->dbFile, error)) {
        std::cerr << "vandelorp-cloud-dev: the database " << options->dbFile << " cannot be opened: " << error << "\n";
        return 1;
    }
    CloudDevServer server(*options, store);
    if (!server.Bind(error)) {
        std::cerr << "vandelorp-cloud-dev: " << error << "\n";
        return 1;
    }
    std::thread stopper([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.Stop();
    });
    std::cout << "listening on " << server.GetPort() << std::endl;
    const bool isServed = server.Listen();
    // Listen also ends when serving fails: wake the signal thread so it ends.
    if (!isServed) kill(getpid(), SIGTERM);
    stopper.join();
    return isServed ? 0 : 1;
}
