#include "accounting/reports/report_amounts.h"

namespace qm::accounting::reports {

QString amountText(Money amount) {
    return amount == Money() ? QString() : amount.toString(Money::Format::Standard);
}

QString amountText(const std::optional<Money>& amount) {
    return amount ? amountText(*amount) : QString();
}

QString balanceText(Money balance) {
    if (balance > Money())
        return balance.toString(Money::Format::Standard) + QStringLiteral(" Db");
    if (balance < Money())
        return (-balance).toString(Money::Format::Standard) + QStringLiteral(" Cr");
    return Money().toString(Money::Format::Standard);
}

QString classLabel(QChar first) {
    switch (first.unicode()) {
        case '1':
            return QStringLiteral("Capitaux");
        case '2':
            return QStringLiteral("Immobilisations");
        case '3':
            return QStringLiteral("Stocks");
        case '4':
            return QStringLiteral("Tiers");
        case '5':
            return QStringLiteral("Financiers");
        case '6':
            return QStringLiteral("Charges");
        case '7':
            return QStringLiteral("Produits");
        default:
            return {};
    }
}

}  // namespace qm::accounting::reports
