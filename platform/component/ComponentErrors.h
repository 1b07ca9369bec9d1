#pragma once

// The component layer's own exceptions, with the messages of the form library.
#include <QString>

#include <stdexcept>

namespace rowquill {

// A component refused a request (a control of the wrong class, for instance). The message is
// the Japanese text shown to the user.
class EInvalidOperation : public std::runtime_error {
public:
    explicit EInvalidOperation(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// A component name was refused: not an identifier, or already taken within the owner.
class EComponentError : public std::runtime_error {
public:
    explicit EComponentError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

} // namespace rowquill
