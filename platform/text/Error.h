#pragma once
// The program's one failure type: an exception carrying the text the standard error box shows.
#include <QString>
#include <exception>

namespace text {

class Error : public std::exception
{
public:
    enum class Kind { General, Conversion, Data, Database, File, Network };

    explicit Error(QString message, Kind kind = Kind::General) : msg(std::move(message)), k(kind) {}
    const QString& message() const noexcept { return msg; }
    Kind kind() const noexcept { return k; }
    const char* what() const noexcept override;

private:
    QString msg;
    Kind k;
    mutable QByteArray utf8;
};

// Raised by the StrTo* family when a text is not a number or a date.
class ConversionError : public Error
{
public:
    explicit ConversionError(const QString& message) : Error(message, Kind::Conversion) {}
};

} // namespace text
