#include "activities/ticketing/ticketing_settings.h"

#include "activity/sql_names.h"
#include "core/money.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/record.h"
#include "rules/product_guard.h"

namespace qm::activities::ticketing {

namespace {

const QString kShows = QStringLiteral("SPECTACLES");
const QString kLine = QStringLiteral("BILLETTERIE_ligne");
const QString kParent = QStringLiteral("BILLETTERIE_id");

const data::TableDef& showsTable() {
    return *data::Catalogue::instance().table(kShows);
}

// The prices and participations a line keeps only with its "Billetterie" tick.
bool isTicketPrice(const QString& column) {
    return column.contains(QLatin1String("_ticket")) ||
           column.contains(QLatin1String("_participation"));
}

// Registrations choosing that show, or holding it among the shows of a subscription.
int showRegistrations(data::Connection& conn, qint64 show) {
    return rules::productReferenceCount(conn, QStringLiteral("SPECTACLES"), show);
}

}  // namespace

QString ShowLine::label() const {
    return values.value(QStringLiteral("BILLETTERIE_libelle")).toString().trimmed();
}

QList<ShowLine> loadShows(data::Connection& conn, qint64 establishment) {
    QList<ShowLine> lines;
    data::Query q =
        conn.query(QStringLiteral("SELECT * FROM SPECTACLES WHERE BILLETTERIE_id = ? ORDER BY "
                                  "BILLETTERIE_ligne, Enr"),
                   {establishment});
    const data::TableDef& def = showsTable();
    while (q.next()) {
        const data::Record row = data::Record::fromQuery(def, q);
        ShowLine line;
        line.enr = row.enr();
        for (const QString& name : row.fieldNames())
            if (name != QLatin1String("Enr") && name != kParent)
                line.values.insert(name, row.value(name));
        line.values.insert(kLine, lines.size() + 1);
        lines.append(std::move(line));
    }
    return lines;
}

QString showInUseMessage(const QString& label, int count) {
    return QStringLiteral("Spectacle ") + label + QStringLiteral(" :\n") +
           rules::productInUseMessage(count);
}

std::optional<QString> writeShows(data::Connection& conn, qint64 establishment,
                                  const QList<ShowLine>& lines) {
    // Shows kept: those a line with a label still holds. An emptied label is a deletion.
    QSet<qint64> kept;
    for (const ShowLine& line : lines)
        if (line.enr != 0 && !line.label().isEmpty())
            kept.insert(line.enr);
    QList<QPair<qint64, QString>> gone;
    {
        data::Query q =
            conn.query(QStringLiteral("SELECT Enr, BILLETTERIE_libelle FROM SPECTACLES WHERE "
                                      "BILLETTERIE_id = ? ORDER BY BILLETTERIE_ligne"),
                       {establishment});
        while (q.next())
            if (!kept.contains(q.value(0).toLongLong()))
                gone.append({q.value(0).toLongLong(), q.value(1).toString()});
    }
    for (const auto& [enr, label] : gone)
        if (const int count = showRegistrations(conn, enr); count > 0)
            return showInUseMessage(label, count);
    for (const auto& [enr, label] : gone)
        conn.exec(QStringLiteral("DELETE FROM SPECTACLES WHERE Enr = ?"), {enr});

    const data::TableDef& def = showsTable();
    int number = 0;
    for (const ShowLine& line : lines) {
        if (line.label().isEmpty())
            continue;
        std::optional<data::Record> row;
        if (line.enr != 0)
            row = data::Record::load(conn, def, line.enr);
        if (!row)
            row.emplace(def);
        const bool ticketed = line.values.value(QStringLiteral("BILLETTERIE_ce")).toBool();
        for (auto it = line.values.cbegin(); it != line.values.cend(); ++it) {
            if (it.key() == kLine || !row->hasField(it.key()) ||
                it.key().compare(QLatin1String("Enr"), Qt::CaseInsensitive) == 0)
                continue;
            row->setValue(it.key(), it.value());
        }
        if (!ticketed)
            for (const data::ColumnDef& c : def.columns)
                if (isTicketPrice(c.name))
                    row->setValue(c.name, QVariant::fromValue(core::Money()));
        row->setValue(kParent, establishment);
        row->setValue(kLine, ++number);
        row->save(conn);
    }
    return std::nullopt;
}

int establishmentRegistrations(data::Connection& conn, const QString& code, qint64 establishment) {
    // Registrations of the establishment or of one of its shows, each counted once.
    auto [shows, binds] = rules::productReferencesSql(
        conn, QStringLiteral("SPECTACLES"),
        QStringLiteral("SELECT Enr FROM SPECTACLES WHERE BILLETTERIE_id = ?"), {establishment});
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE (%1 AND ACTIVITE_id = ?)")
                      .arg(conn.dialect().equalsNoCase(QStringLiteral("ACTIVITE_table")));
    if (!shows.isEmpty())
        sql += QStringLiteral(" OR Enr IN (%1)").arg(shows);
    return conn.scalar(sql, QVariantList{code, establishment} + binds).toInt();
}

activity::ProductSettingsSetup establishmentSetup(const QString& code) {
    return {QStringLiteral("BILLETTERIES"),
            code,
            QString::fromUtf8("Paramétrage de la Billetterie"),
            QStringLiteral("BILLETTERIE_etablissement"),
            QStringLiteral("Etablissement"),
            QStringLiteral("BILLETTERIE_date_debut"),
            QStringLiteral("BILLETTERIE_date_fin")};
}

std::optional<core::CheckFailure> checkEstablishment(const QHash<QString, QString>& panel) {
    return activity::checkProductPeriod(panel, establishmentSetup(QString()),
                                        QString::fromUtf8("La salle de cinéma est obligatoire"),
                                        false);
}

}  // namespace qm::activities::ticketing
