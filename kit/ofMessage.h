#pragma once
// A text message sent to the application. This program sends none.

#include <string>

class ofMessage {
public:
    explicit ofMessage(const std::string& m = "") : message(m) {}
    std::string message;
};
