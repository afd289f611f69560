/*
 * Turns the command line into a CloudDevOptions value, or into one error sentence and no value.
 * Defaults come first, then three environment variables, then the arguments from left to right, so
 * a later source overwrites an earlier one. Required fields are checked last, on the merged
 * result. Parse prints nothing and leaves showing the error or the Usage text to its caller.
 */
#include "cloud_dev/cloud_dev_options.h"

#include <charconv>
#include <cstdlib>

namespace Vandelorp::CloudDev {

std::string CloudDevOptions::Usage() {
    return "usage: vandelorp-cloud-dev --port N --cert FILE --key FILE --db FILE --user U --password P --salt S\n"
           "  [--host ADDR]          address to listen on (default 127.0.0.1)\n"
           "  [--fail-status CODE]   answer every request with this status (fault test)\n"
           "  [--reply-not-json]     answer 200 with a body that is not JSON (fault test)\n"
           "  [--store-any-number]   store any 64-bit integer, negative ones too (a hostile service)\n"
           "  [--delay-seconds S]    wait S seconds before each answer (fault test)\n"
           "  [--quiet]              no line per request\n"
           "--port 0 takes any free port. The password, salt and user may instead come from\n"
           "VANDELORP_CLOUD_DEV_PASSWORD, VANDELORP_CLOUD_DEV_SALT and VANDELORP_CLOUD_DEV_USER.\n"
           "Prints 'listening on N' once it accepts connections and serves until stopped (SIGINT, SIGTERM).\n";
}

std::optional<CloudDevOptions> CloudDevOptions::Parse(const std::vector<std::string>& args,
                                                      const std::function<const char*(const char*)>& getEnv,
                                                      std::string& error) {
    CloudDevOptions options;
    // An unset variable leaves the field as it was, while one set to an empty text empties it. An
    // empty getEnv counts as no environment at all, since calling an empty std::function would
    // throw.
    auto fromEnv = [&](const char* name, std::string& field) {
        if (const char* value = getEnv ? getEnv(name) : nullptr) field = value;
    };
    // Must run before the argument loop, so that --user, --password and --salt win over the
    // environment.
    fromEnv("VANDELORP_CLOUD_DEV_USER", options.user);
    fromEnv("VANDELORP_CLOUD_DEV_PASSWORD", options.password);
    fromEnv("VANDELORP_CLOUD_DEV_SALT", options.salt);

    // Accepts a text only if the whole of it is a number within low to high, and leaves out
    // untouched otherwise. For "80x" from_chars reads 80 but end stops at the x, so the text is
    // refused. An overflowing number is refused through ec.
    auto parseInt = [&](const std::string& text, int low, int high, int& out) {
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
        out = value;
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word as the option's value and moves i past it, so the loop doesn't read
        // that word as an option. The word is not inspected: one starting with dashes is taken as
        // the value too.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--host") {
            if (!value(options.host)) return std::nullopt;
        } else if (arg == "--port") {
            if (!value(text)) return std::nullopt;
            if (!parseInt(text, 0, 65535, options.port)) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
        } else if (arg == "--cert") {
            if (!value(options.certFile)) return std::nullopt;
        } else if (arg == "--key") {
            if (!value(options.keyFile)) return std::nullopt;
        } else if (arg == "--db") {
            if (!value(options.dbFile)) return std::nullopt;
        } else if (arg == "--user") {
            if (!value(options.user)) return std::nullopt;
        } else if (arg == "--password") {
            if (!value(options.password)) return std::nullopt;
        } else if (arg == "--salt") {
            if (!value(options.salt)) return std::nullopt;
        } else if (arg == "--fail-status") {
            if (!value(text)) return std::nullopt;
            // The lower bound of 100 keeps 0 out of reach here, as 0 in failStatus means that no
            // fault was asked for.
            if (!parseInt(text, 100, 599, options.failStatus)) {
                error = "--fail-status needs an HTTP status from 100 to 599";
                return std::nullopt;
            }
        } else if (arg == "--reply-not-json") {
            options.isReplyNotJson = true;
        } else if (arg == "--store-any-number") {
            options.isAnyNumberStored = true;
        } else if (arg == "--delay-seconds") {
            if (!value(text)) return std::nullopt;
            // strtod leaves end at the first character it couldn't use, so "1.5s" is refused at
            // the s. An empty text needs its own test because end then already points at the
            // terminator. The range is written as a negated condition so that "nan", which fails
            // both comparisons, is refused as well.
            char* end = nullptr;
            options.delaySeconds = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(options.delaySeconds >= 0 && options.delaySeconds <= 3600)) {
                error = "--delay-seconds needs a number of seconds from 0 to 3600";
                return std::nullopt;
            }
        } else if (arg == "--quiet") {
            options.isQuiet = true;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Looks at the merged fields, so a value from the environment satisfies the check. The first
    // empty field in this order is the one reported. The port is not listed: left out, it stays 0.
    for (const auto& [field, name] : {std::pair{&options.certFile, "--cert"}, std::pair{&options.keyFile, "--key"},
                                      std::pair{&options.dbFile, "--db"}, std::pair{&options.user, "--user"},
                                      std::pair{&options.password, "--password"}, std::pair{&options.salt, "--salt"}})
        if (field->empty()) {
            error = std::string(name) + " is required";
            return std::nullopt;
        }
    return options;
}

}  // namespace Vandelorp::CloudDev
