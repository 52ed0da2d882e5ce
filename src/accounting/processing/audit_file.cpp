#include "accounting/processing/audit_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include "accounting/reports/report_frame.h"
#include "data/connection.h"

namespace qm::accounting::processing {

using core::Money;

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kAccounts = QStringLiteral("COMPTES");
const QString kJournals = QStringLiteral("JOURNAUX");
const QString kDossiers = QStringLiteral("DOSSIERS");
constexpr qsizetype kFlushBytes = 1 << 20;
constexpr int kShownMissing = 30;

// The year as the file needs it.
struct YearInfo {
    QDate start, end;
    QString siren;  // empty when DOSSIER_siret is not 14 digits
    QString supplierRoot = QStringLiteral("401");
    QString customerRoot = QStringLiteral("411");
};

YearInfo yearInfo(Ledger& ledger, const QString& year) {
    const activity::SqlNames n = ledger.names();
    auto d = [&](const char* col) {
        return n.col(kDossiers, QString::fromLatin1(col), data::Db::Compta);
    };
    YearInfo y;
    data::Query q = ledger.conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ?")
            .arg(d("DOSSIER_date_debut"), d("DOSSIER_date_fin"), d("DOSSIER_siret"),
                 d("DOSSIER_racine_fournisseurs"), d("DOSSIER_racine_clients"),
                 n.table(kDossiers, data::Db::Compta), d("DOSSIER_exercice")),
        {year});
    if (!q.next())
        return y;
    y.start = q.date(QStringLiteral("DOSSIER_date_debut"));
    y.end = q.date(QStringLiteral("DOSSIER_date_fin"));
    QString siret = q.text(QStringLiteral("DOSSIER_siret"));
    siret.remove(QLatin1Char(' '));
    static const QRegularExpression fourteen(QStringLiteral("^[0-9]{14}$"));
    if (fourteen.match(siret).hasMatch())
        y.siren = siret.left(9);
    if (q.integer(QStringLiteral("DOSSIER_racine_fournisseurs")) > 0)
        y.supplierRoot = QString::number(q.integer(QStringLiteral("DOSSIER_racine_fournisseurs")));
    if (q.integer(QStringLiteral("DOSSIER_racine_clients")) > 0)
        y.customerRoot = QString::number(q.integer(QStringLiteral("DOSSIER_racine_clients")));
    return y;
}

bool isLegal(const AuditFileRequest& r, const YearInfo& y) {
    return r.validated && !r.drafts && (!r.from.isValid() || r.from <= y.start) &&
           (!r.to.isValid() || r.to >= y.end);
}

// The lines of the file, as a condition on the ECRITURES columns.
LedgerScope fileScope(Ledger& ledger, const AuditFileRequest& r, const YearInfo& y, bool legal) {
    const activity::SqlNames n = ledger.names();
    auto e = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };
    LedgerScope s;
    QStringList where{QStringLiteral("%1 = ?").arg(e("ECRITURE_exercice"))};
    s.binds << r.year;
    const QDate from = legal ? y.start : r.from;
    const QDate to = legal ? y.end : r.to;
    if (from.isValid()) {
        where << QStringLiteral("%1 >= ?").arg(e("ECRITURE_date"));
        s.binds << from;
    }
    if (to.isValid()) {
        where << QStringLiteral("%1 <= ?").arg(e("ECRITURE_date"));
        s.binds << to;
    }
    const bool validated = r.validated || !r.drafts;  // neither ticked: the validated lines
    if (validated != r.drafts) {
        where << (validated ? QStringLiteral("%1 = ?") : QStringLiteral("COALESCE(%1, '') <> ?"))
                     .arg(e("ECRITURE_type"));
        s.binds << QStringLiteral("V");
    }
    s.where = where.join(QStringLiteral(" AND "));
    return s;
}

QString shortDate(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

void appendLatin9(QByteArray& out, QStringView text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        char b = '?';
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            b = ' ';
        else if (u < 0x80)
            b = char(u);
        else if (u < 0x100) {
            // The eight places where ISO-8859-15 differs from Latin-1 hold other characters.
            switch (u) {
                case 0xA4:
                case 0xA6:
                case 0xA8:
                case 0xB4:
                case 0xB8:
                case 0xBC:
                case 0xBD:
                case 0xBE:
                    b = '?';
                    break;
                default:
                    b = char(u);
            }
        } else {
            switch (u) {
                case 0x20AC:
                    b = char(0xA4);
                    break;  // €
                case 0x0160:
                    b = char(0xA6);
                    break;  // Š
                case 0x0161:
                    b = char(0xA8);
                    break;  // š
                case 0x017D:
                    b = char(0xB4);
                    break;  // Ž
                case 0x017E:
                    b = char(0xB8);
                    break;  // ž
                case 0x0152:
                    b = char(0xBC);
                    break;  // Œ
                case 0x0153:
                    b = char(0xBD);
                    break;  // œ
                case 0x0178:
                    b = char(0xBE);
                    break;  // Ÿ
                case 0x2019:
                case 0x2018:
                    b = '\'';
                    break;
                case 0x202F:
                case 0x2009:
                    b = ' ';
                    break;
                default:
                    b = '?';
            }
        }
        out.append(b);
    }
}

QByteArray yyyymmdd(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray();
}

}  // namespace

const QStringList& AuditFileZones() {
    static const QStringList zones{QStringLiteral("JournalCode"),   QStringLiteral("JournalLib"),
                                   QStringLiteral("EcritureNum"),   QStringLiteral("EcritureDate"),
                                   QStringLiteral("CompteNum"),     QStringLiteral("CompteLib"),
                                   QStringLiteral("CompAuxNum"),    QStringLiteral("CompAuxLib"),
                                   QStringLiteral("PieceRef"),      QStringLiteral("PieceDate"),
                                   QStringLiteral("EcritureLib"),   QStringLiteral("Debit"),
                                   QStringLiteral("Credit"),        QStringLiteral("EcritureLet"),
                                   QStringLiteral("DateLet"),       QStringLiteral("ValidDate"),
                                   QStringLiteral("Montantdevise"), QStringLiteral("Idevise")};
    return zones;
}

QByteArray auditFileText(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    appendLatin9(out, text);
    return out;
}

QByteArray auditFileAmount(Money amount) {
    const qint64 cents = (amount < Money() ? -amount : amount).rounded(2).raw() / 100;
    return QByteArray::number(cents / 100) + ',' +
           QByteArray::number(cents % 100).rightJustified(2, '0');
}

AuditFilePlan PlanAuditFile(Ledger& ledger, const AuditFileRequest& r) {
    AuditFilePlan plan;
    const YearInfo y = yearInfo(ledger, r.year);
    if (!y.start.isValid() || !y.end.isValid()) {
        plan.refusal = QStringLiteral("L'exercice comptable %1 n'est pas retrouvé !").arg(r.year);
        return plan;
    }
    plan.legal = isLegal(r, y);
    const QString name = y.siren + QStringLiteral("FEC") + QString::fromLatin1(yyyymmdd(y.end));
    plan.path = QDir(r.folder).filePath(plan.legal ? name + QStringLiteral(".txt")
                                                   : name + QStringLiteral("-travail.txt"));
    const activity::SqlNames n = ledger.names();
    auto e = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };
    const QString lines = n.table(kLines, data::Db::Compta);
    if (plan.legal) {
        if (y.siren.isEmpty()) {
            plan.refusal = QStringLiteral(
                "Le SIRET du dossier (14 chiffres) est nécessaire : il donne son nom au "
                "fichier FEC.");
            return plan;
        }
        const int drafts =
            ledger.conn
                .scalar(
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND COALESCE(%3, '') "
                                   "<> ? AND %4 >= ? AND %4 <= ?")
                        .arg(lines, e("ECRITURE_exercice"), e("ECRITURE_type"), e("ECRITURE_date")),
                    {r.year, QStringLiteral("V"), y.start, y.end})
                .toInt();
        if (drafts > 0) {
            plan.refusal = QStringLiteral(
                               "%1 ligne(s) de brouillard restent dans l'exercice : validez-les "
                               "avant de produire le FEC.")
                               .arg(drafts);
            return plan;
        }
    }
    if (r.validated || !r.drafts)
        plan.unnumbered =
            ledger.conn
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 IS "
                                       "NULL AND %5 >= ? AND %5 <= ?")
                            .arg(lines, e("ECRITURE_exercice"), e("ECRITURE_type"),
                                 e("ECRITURE_numero"), e("ECRITURE_date")),
                        {r.year, QStringLiteral("V"), y.start, y.end})
                .toInt();

    // Lines that would leave a required zone empty.
    const LedgerScope s = fileScope(ledger, r, y, plan.legal);
    auto a = [&](const char* col) {
        return n.col(kAccounts, QString::fromLatin1(col), data::Db::Compta);
    };
    auto j = [&](const char* col) {
        return n.col(kJournals, QString::fromLatin1(col), data::Db::Compta);
    };
    data::Query q = ledger.conn.query(
        QStringLiteral(
            "SELECT e.%1, %2, %3, %4, %5 AS jl, %6 AS ci, %7 AS pi, %8 AS li FROM %9 e "
            "LEFT JOIN %10 ON %11 = %12 AND %13 = %14 LEFT JOIN %15 ON %16 = %12 AND %17 = %3 "
            "WHERE %18 AND (TRIM(COALESCE(%5, '')) = '' OR TRIM(COALESCE(%6, '')) = '' OR "
            "TRIM(COALESCE(%7, '')) = '' OR TRIM(COALESCE(%8, '')) = '') ORDER BY %2, e.%1 LIMIT "
            "200")
            .arg(e("Enr"), e("ECRITURE_date"), e("ECRITURE_journal"), e("ECRITURE_compte"),
                 j("JOURNAUX_libelle"), a("COMPTE_intitule"), e("ECRITURE_piece"),
                 e("ECRITURE_libelle"), lines)
            .arg(n.table(kAccounts, data::Db::Compta), a("COMPTE_exercice"), e("ECRITURE_exercice"),
                 a("COMPTE_id"), e("ECRITURE_compte"), n.table(kJournals, data::Db::Compta),
                 j("JOURNAUX_exercice"), j("JOURNAUX_id"), s.where),
        s.binds);
    while (q.next()) {
        QStringList what;
        if (q.text(QStringLiteral("jl")).trimmed().isEmpty())
            what << QStringLiteral("journal inconnu ou sans intitulé");
        if (q.text(QStringLiteral("ci")).trimmed().isEmpty())
            what << QStringLiteral("compte inconnu ou sans intitulé");
        if (q.text(QStringLiteral("pi")).trimmed().isEmpty())
            what << QStringLiteral("pièce absente");
        if (q.text(QStringLiteral("li")).trimmed().isEmpty())
            what << QStringLiteral("libellé absent");
        plan.missing << QStringLiteral("Ligne n° %1 du %2 (journal %3, compte %4) : %5")
                            .arg(q.value(0).toString(),
                                 shortDate(q.date(QStringLiteral("ECRITURE_date"))),
                                 q.text(QStringLiteral("ECRITURE_journal")),
                                 q.text(QStringLiteral("ECRITURE_compte")),
                                 what.join(QStringLiteral(", ")));
    }
    if (plan.missing.size() > kShownMissing) {
        const qsizetype more = plan.missing.size() - kShownMissing;
        plan.missing = plan.missing.mid(0, kShownMissing);
        plan.missing << QStringLiteral("… et %1 autre(s) ligne(s).").arg(more);
    }
    return plan;
}

AuditFileTotals WriteAuditFile(Ledger& ledger, const AuditFileRequest& r,
                               const AuditFilePlan& plan) {
    if (!plan.refusal.isEmpty())
        throw Refused(plan.refusal);
    const YearInfo y = yearInfo(ledger, r.year);
    const activity::SqlNames n = ledger.names();
    auto e = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };
    if (plan.unnumbered > 0) {
        data::Transaction t = ledger.conn.transaction();
        LedgerScope inYear;
        inYear.where = QStringLiteral("%1 >= ? AND %1 <= ?").arg(e("ECRITURE_date"));
        inYear.binds = {y.start, y.end};
        EntryNumbering(ledger).numberValidated(r.year, inYear, ledger.today());
        t.commit();
    }

    QSaveFile file(plan.path);
    if (!file.open(QIODevice::WriteOnly))
        throw Refused(QStringLiteral("Le fichier %1 ne peut pas être créé :\n%2")
                          .arg(QDir::toNativeSeparators(plan.path), file.errorString()));
    auto a = [&](const char* col) {
        return n.col(kAccounts, QString::fromLatin1(col), data::Db::Compta);
    };
    auto j = [&](const char* col) {
        return n.col(kJournals, QString::fromLatin1(col), data::Db::Compta);
    };
    const LedgerScope s = fileScope(ledger, r, y, plan.legal);
    const QString order =
        plan.legal
            ? QStringLiteral("%1, e.%2").arg(e("ECRITURE_numero"), e("Enr"))
            : QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1, %2, %3, e.%4")
                  .arg(e("ECRITURE_numero"), e("ECRITURE_date"), e("ECRITURE_cle"), e("Enr"));
    data::Query q = reports::streamQuery(
        ledger.conn,
        QStringLiteral(
            "SELECT e.%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, "
            "%15, %16, %17 FROM %18 e LEFT JOIN %19 ON %20 = %21 AND %22 = %7 LEFT JOIN %23 "
            "ON %24 = %21 AND %25 = %5 WHERE %26 ORDER BY %27")
            .arg(e("Enr"), e("ECRITURE_cle"), e("ECRITURE_numero"), e("ECRITURE_date"),
                 e("ECRITURE_journal"), j("JOURNAUX_libelle"), e("ECRITURE_compte"),
                 a("COMPTE_intitule"), a("COMPTE_fournisseur"))
            .arg(a("COMPTE_client"), e("ECRITURE_piece"), e("ECRITURE_libelle"),
                 e("ECRITURE_montant"), e("ECRITURE_lettrage"), e("ECRITURE_lettrage_date"),
                 e("ECRITURE_validation"), e("ECRITURE_type"), n.table(kLines, data::Db::Compta))
            .arg(n.table(kAccounts, data::Db::Compta), a("COMPTE_exercice"), e("ECRITURE_exercice"),
                 a("COMPTE_id"), n.table(kJournals, data::Db::Compta), j("JOURNAUX_exercice"),
                 j("JOURNAUX_id"), s.where, order),
        s.binds);

    const QByteArray supplier = auditFileText(y.supplierRoot + QStringLiteral("000"));
    const QByteArray supplierLabel =
        auditFileText(QStringLiteral("Fournisseurs et comptes rattachés"));
    const QByteArray customer = auditFileText(y.customerRoot + QStringLiteral("000"));
    const QByteArray customerLabel = auditFileText(QStringLiteral("Clients et comptes rattachés"));
    AuditFileTotals totals;
    QByteArray buffer;
    buffer.reserve(kFlushBytes + 4096);
    for (const QString& zone : AuditFileZones()) {
        if (!buffer.isEmpty())
            buffer += '\t';
        buffer += auditFileText(zone);
    }
    auto flush = [&] {
        if (file.write(buffer) != buffer.size())
            throw Refused(QStringLiteral("Le fichier %1 ne peut pas être écrit :\n%2")
                              .arg(QDir::toNativeSeparators(plan.path), file.errorString()));
        buffer.clear();
    };
    while (q.next()) {
        const Money amount = q.money(12);
        const QDate date = data::dateFromStorage(q.value(3));
        const QByteArray entryDate = yyyymmdd(date);
        const bool validated = q.value(16).toString() == QStringLiteral("V");
        const QVariant number = q.value(2);
        const QByteArray letter = auditFileText(q.value(13).toString().trimmed());
        buffer += "\r\n";
        buffer += auditFileText(q.value(4).toString());
        buffer += '\t';
        buffer += auditFileText(q.value(5).toString());
        buffer += '\t';
        if (validated && !number.isNull())
            buffer += QByteArray::number(number.toLongLong());
        else  // drafts and unnumbered lines of a working export: their entry key
            buffer += 'B' + QByteArray::number(q.value(1).isNull() ? q.value(0).toLongLong()
                                                                   : q.value(1).toLongLong());
        buffer += '\t';
        buffer += entryDate;
        buffer += '\t';
        const QByteArray account = auditFileText(q.value(6).toString());
        const QByteArray accountLabel = auditFileText(q.value(7).toString());
        if (q.value(8).toLongLong() != 0 || q.value(9).toLongLong() != 0) {
            const bool isSupplier = q.value(8).toLongLong() != 0;
            buffer += isSupplier ? supplier : customer;
            buffer += '\t';
            buffer += isSupplier ? supplierLabel : customerLabel;
            buffer += '\t';
            buffer += account;
            buffer += '\t';
            buffer += accountLabel;
        } else {
            buffer += account;
            buffer += '\t';
            buffer += accountLabel;
            buffer += "\t\t";
        }
        buffer += '\t';
        buffer += auditFileText(q.value(10).toString());
        buffer += '\t';
        buffer += entryDate;
        buffer += '\t';
        buffer += auditFileText(q.value(11).toString());
        buffer += '\t';
        buffer += auditFileAmount(amount > Money() ? amount : Money());
        buffer += '\t';
        buffer += auditFileAmount(amount < Money() ? -amount : Money());
        buffer += '\t';
        buffer += letter;
        buffer += '\t';
        if (!letter.isEmpty())
            buffer += yyyymmdd(data::dateFromStorage(q.value(14)));
        buffer += '\t';
        if (validated)
            buffer += yyyymmdd(data::dateFromStorage(q.value(15)));
        buffer += "\t\t";
        ++totals.lines;
        if (amount > Money())
            totals.debit += amount;
        else
            totals.credit -= amount;
        if (buffer.size() >= kFlushBytes)
            flush();
    }
    flush();
    if (!file.commit())
        throw Refused(QStringLiteral("Le fichier %1 ne peut pas être écrit :\n%2")
                          .arg(QDir::toNativeSeparators(plan.path), file.errorString()));
    return totals;
}

QString AuditFileMessage(const AuditFileTotals& t) {
    return QStringLiteral(
               "Exportation terminée.\n%1 lignes ont été générées.\n\nTotaux Débit : "
               "%2 - Totaux Crédit : %3\nSolde : %4")
        .arg(t.lines)
        .arg(t.debit.toString(), t.credit.toString(), (t.debit - t.credit).toString());
}

}  // namespace qm::accounting::processing
