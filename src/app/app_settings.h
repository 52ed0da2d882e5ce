#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace qm::data {
class Connection;
}

namespace qm::app {

// How a column of the settings row is read.
enum class SettingKind { Text, YesNo, SmallNumber, Real, WholeNumber };

struct SettingColumn {
    QString name;  // LICENCE column, as the catalogue spells it
    SettingKind kind;
};

// The columns of LICENCE read at login, in the order of the settings row.
const QList<SettingColumn>& settingColumns();

struct OptionCaption {
    QString column;  // OPTIONS column
    QString defaultCaption;
};
// The renameable captions of OPTIONS with their built-in captions.
const QList<OptionCaption>& optionCaptions();

// The organisation's settings, read once at login (and again after the options are saved) into
// values typed by column. Columns are named as in LICENCE and looked up without case.
class AppSettings {
public:
    // Text settings: empty when Null or missing.
    QString text(const QString& column) const;
    // Yes/no settings: false when Null or missing.
    bool flag(const QString& column) const;
    // Small and whole numbers: 0 when Null or missing.
    int number(const QString& column) const;
    // Real settings: 0 when Null or missing.
    double real(const QString& column) const;
    // A caption of OPTIONS (its built-in caption when not set).
    QString caption(const QString& optionsColumn) const;

    bool hasRow() const { return hasRow_; }

    // The settings the shell itself reads.
    QString organisationName() const { return text(QStringLiteral("LICENCE_nom")); }
    int idleTimeoutMinutes() const { return number(QStringLiteral("TIMEOUT")); }
    int messageSeconds() const { return number(QStringLiteral("TIMEOUT_app")); }
    QString emailingFolder() const { return text(QStringLiteral("EMAILING")); }
    QString accountingYear() const { return text(QStringLiteral("COMPTA_dossier")); }
    bool withoutAccounting() const { return flag(QStringLiteral("QMR_sans_compta")); }
    bool cashBasis() const { return flag(QStringLiteral("COMPTA_encaissement_decaissement")); }

    // For tests and for callers that build settings by hand.
    void set(const QString& column, const QVariant& value);
    void setCaption(const QString& optionsColumn, const QString& caption);

private:
    friend AppSettings loadSettings(data::Connection& conn);
    QVariant raw(const QString& column) const;

    QHash<QString, QVariant> values_;  // lower-case column → typed value
    QHash<QString, QString> captions_;
    bool hasRow_ = false;
};

// Reads the settings row and the option captions. A Null or missing column gives the empty value
// of its type (never the value of an earlier load); then the built-in defaults apply: an empty
// INSCRIPTIONS_aperçu is "Toutes", an ECHEANCE_nombre of 0 is 12, a VINDRAXON_temporisation of 0
// is 3 (those three only when the row exists), a TIMEOUT_app of 0 is 30 and a TIMEOUT_win of 0
// is 60.
AppSettings loadSettings(data::Connection& conn);

}  // namespace qm::app
