#pragma once

#include <QString>
#include <stdexcept>

namespace qm::data {

// A database failure, with the French text the user is shown.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString()), message_(message), detail_(detail) {}
    const QString& message() const { return message_; }
    // The engine's own text (for the log of a test or an administrator).
    const QString& detail() const { return detail_; }

private:
    QString message_;
    QString detail_;
};

}  // namespace qm::data
