#pragma once
// The base of the program's exception classes: a message text, wide as the
// program's texts are. Thrown only inside a component and caught by its
// owner; none crosses a thread.

#include <QString>
#include <exception>

namespace Zandrel {

class Exception : public std::exception
{
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

    const QString &Message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The message of the exception being handled, for a catch (...) block:
// Message() of the program's own, what() of any other standard exception,
// empty for anything else.
inline QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const Exception &error) {
        return error.Message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString();
    }
}

} // namespace Zandrel
