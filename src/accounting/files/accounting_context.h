#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "accounting/ledger.h"

namespace qm::accounting {

// The exercice the accounting windows work in: its code, its dates and the shape of its account
// codes. It starts from the settings' COMPTA_dossier and changes only through choose(), which
// tells every window; the stored setting is left as it is.
class AccountingContext : public QObject {
    Q_OBJECT
public:
    explicit AccountingContext(data::Connection& conn, QObject* parent = nullptr);

    data::Connection& connection() const { return conn_; }
    const AccountingSettings& settings() const { return settings_; }
    const QString& code() const { return folder_.year; }
    // Dates, lengths (6, 12, 12 by default) and roots ("401", "411" by default).
    const AccountingFolder& folder() const { return folder_; }

    // Makes `code` the working exercice and reads its settings; false (and nothing changes) for
    // the exercice already in force, or when a window holding unsaved work was told to keep it.
    bool choose(const QString& code);
    // A window holding unsaved work is asked before the exercice changes (it asks its user);
    // false keeps the exercice in force. The guard ends with `owner`.
    void addLeaveGuard(QObject* owner, std::function<bool()> guard);
    // The analytic plan of the working exercice, in the data folder.
    QString analyticPlanFile() const;
    // The exercices the selector offers, by code; only those not closed with `openOnly`.
    QStringList exercices(bool openOnly) const;

signals:
    // After choose(): every accounting window but the accounting files closes.
    void exerciceChanged(const QString& code);

private:
    void load(const QString& code);

    data::Connection& conn_;
    QList<std::pair<QPointer<QObject>, std::function<bool()>>> guards_;
    AccountingSettings settings_;
    AccountingFolder folder_;
};

}  // namespace qm::accounting
