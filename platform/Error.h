#pragma once
#include <QString>
#include <stdexcept>

namespace platform {

// A failure as the system shows it: description, number and source.
class Error : public std::runtime_error {
public:
    explicit Error(QString description, long number = 0, QString source = QStringLiteral("YavForm"))
        : std::runtime_error(description.toStdString()),
          description_(std::move(description)),
          number_(number),
          source_(std::move(source))
    {
    }
    const QString& description() const { return description_; }
    long number() const { return number_; }
    const QString& source() const { return source_; }

private:
    QString description_;
    long number_;
    QString source_;
};

}  // namespace platform
