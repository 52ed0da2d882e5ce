#include "accounting/processing/year_closing.h"

#include <QLocale>
#include <memory>
#include <vector>

#include "accounting/entry_writer.h"
#include "data/catalogue/catalogue.h"
#include "data/lock_backend.h"
#include "data/locks.h"
#include "rules/settings_reads.h"

namespace qm::accounting::processing {

using core::Money;

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kAccounts = QStringLiteral("COMPTES");
const QString kYears = QStringLiteral("DOSSIERS");
const QString kJournals = QStringLiteral("JOURNAUX");
const QString kThirdParties = QStringLiteral("TIERS");
const QString kRemits = QStringLiteral("REMISES");
const QString kStatements = QStringLiteral("RAPPROCHEMENTS");
// The work table of one run: a temporary table of the connection, dropped by the run.
const QString kWork = QStringLiteral("CLOTURE");

const QString kProfitAccount = QStringLiteral("120000");
const QString kLossAccount = QStringLiteral("129000");
const QString kCarriedLabel = QStringLiteral("REPRISE des A-NOUVEAUX");
const QString kCreatedAccountLabel = QStringLiteral("Compte créé à la clôture");

// The columns of a carry-forward line, in the order the work table takes them.
const QStringList kWorkColumns = {
    QStringLiteral("ECRITURE_exercice"), QStringLiteral("ECRITURE_compte"),
    QStringLiteral("ECRITURE_date"),     QStringLiteral("ECRITURE_journal"),
    QStringLiteral("ECRITURE_montant"),  QStringLiteral("ECRITURE_piece"),
    QStringLiteral("ECRITURE_libelle"),  QStringLiteral("ECRITURE_analytique"),
    QStringLiteral("ECRITURE_lettrage"), QStringLiteral("ECRITURE_lettrage_date"),
    QStringLiteral("ECRITURE_echeance"), QStringLiteral("ECRITURE_pointage"),
    QStringLiteral("ECRITURE_type"),     QStringLiteral("ECRITURE_rapprochement"),
    QStringLiteral("ECRITURE_extourne")};

// The columns of an account that the next year's chart copies.
const QStringList kCopiedAccountColumns = {QStringLiteral("COMPTE_id"),
                                           QStringLiteral("COMPTE_intitule"),
                                           QStringLiteral("COMPTE_sens"),
                                           QStringLiteral("COMPTE_lettrable"),
                                           QStringLiteral("COMPTE_lettre"),
                                           QStringLiteral("COMPTE_analytique"),
                                           QStringLiteral("COMPTE_analytique2"),
                                           QStringLiteral("COMPTE_fournisseur"),
                                           QStringLiteral("COMPTE_client"),
                                           QStringLiteral("COMPTE_banque_defaut"),
                                           QStringLiteral("COMPTE_banque_journal"),
                                           QStringLiteral("COMPTE_banque_nom"),
                                           QStringLiteral("COMPTE_banque_contact"),
                                           QStringLiteral("COMPTE_banque_adresse"),
                                           QStringLiteral("COMPTE_banque_code_postal"),
                                           QStringLiteral("COMPTE_banque_commune"),
                                           QStringLiteral("COMPTE_banque_rib"),
                                           QStringLiteral("COMPTE_date_creation"),
                                           QStringLiteral("COMPTE_rapprochement"),
                                           QStringLiteral("COMPTE_rapprochement_journal"),
                                           QStringLiteral("Cree_le"),
                                           QStringLiteral("Cree_poste"),
                                           QStringLiteral("Cree_par"),
                                           QStringLiteral("Modifie_le"),
                                           QStringLiteral("Modifie_poste"),
                                           QStringLiteral("Modifie_par"),
                                           QStringLiteral("Modifie_temps"),
                                           QStringLiteral("Modifie_nombre")};

const QStringList kCopiedThirdPartyColumns = {
    QStringLiteral("TIERS_nom"),           QStringLiteral("TIERS_adresse"),
    QStringLiteral("TIERS_code_postal"),   QStringLiteral("TIERS_commune"),
    QStringLiteral("TIERS_pays"),          QStringLiteral("TIERS_telephone"),
    QStringLiteral("TIERS_fax"),           QStringLiteral("TIERS_e_mail"),
    QStringLiteral("TIERS_site_internet"), QStringLiteral("TIERS_contact"),
    QStringLiteral("TIERS_contact2")};

const QStringList kCopiedJournalColumns = {
    QStringLiteral("JOURNAUX_id"),   QStringLiteral("JOURNAUX_libelle"),
    QStringLiteral("JOURNAUX_type"), QStringLiteral("JOURNAUX_gestion"),
    QStringLiteral("Cree_le"),       QStringLiteral("Cree_poste"),
    QStringLiteral("Cree_par")};

QString currency(Money m) {
    return m.toString(Money::Format::Currency);
}

QString day(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Identifiers of the run's SQL, all from the catalogue.
struct Names {
    activity::SqlNames n;
    const data::Dialect& d;
    explicit Names(Ledger& l) : n(l.names()), d(l.conn.dialect()) {}
    QString t(const QString& table) const { return n.table(table, data::Db::Compta); }
    QString c(const QString& table, const QString& col) const {
        return n.col(table, col, data::Db::Compta);
    }
    QString e(const QString& col) const { return c(kLines, col); }
    QString a(const QString& col) const { return c(kAccounts, col); }
    QString y(const QString& col) const { return c(kYears, col); }
    QString j(const QString& col) const { return c(kJournals, col); }
    // A bound value typed as a column of a table, so that the server knows it in a select list.
    QString cast(const QString& table, const QString& col) const {
        const data::ColumnDef* def =
            data::Catalogue::instance().table(table, data::Db::Compta)->column(col);
        QString type = d.columnType(*def);
        const qsizetype collate = type.indexOf(QStringLiteral(" COLLATE"));
        if (collate >= 0)
            type.truncate(collate);
        return QStringLiteral("CAST(? AS %1)").arg(type);
    }
    QString ecast(const QString& col) const { return cast(kLines, col); }
    QStringList list(const QString& table, const QStringList& cols,
                     const QString& alias = {}) const {
        QStringList out;
        for (const QString& col : cols)
            out << (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + c(table, col);
        return out;
    }
};

// The closed year as the run knows it.
struct YearRow {
    bool found = false;
    bool closed = false;
    QDate start, end;
};

YearRow readYear(Ledger& l, const Names& x, const QString& code, bool forUpdate = false) {
    YearRow r;
    const bool server = l.conn.engine() == data::Engine::PostgreSQL;
    data::Query q = l.conn.query(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?%6")
            .arg(x.y(QStringLiteral("DOSSIER_date_debut")), x.y(QStringLiteral("DOSSIER_date_fin")),
                 x.y(QStringLiteral("DOSSIER_cloture")), x.t(kYears),
                 x.y(QStringLiteral("DOSSIER_exercice")),
                 forUpdate && server ? QStringLiteral(" FOR UPDATE") : QString()),
        {code});
    if (q.next()) {
        r.found = true;
        r.start = q.date(QStringLiteral("DOSSIER_date_debut"));
        r.end = q.date(QStringLiteral("DOSSIER_date_fin"));
        r.closed = q.integer(QStringLiteral("DOSSIER_cloture")) != 0;
    }
    return r;
}

bool isNumberColumn(const QString& column) {
    const data::ColumnDef* def =
        data::Catalogue::instance().table(kYears, data::Db::Compta)->column(column);
    return def && def->type != data::ColumnType::Text && def->type != data::ColumnType::Memo;
}

// The next year's dates and overlap: those of its row where it has them, else the request's.
struct NextDates {
    QDate start, end;
    int overlap = 0;
    bool overlapValid = true;
};

NextDates nextDates(Ledger& l, const Names& x, const YearClosingRequest& r) {
    NextDates d{r.nextStart, r.nextEnd, 0, true};
    const QString typed = r.nextOverlap.trimmed();
    if (!typed.isEmpty()) {
        bool ok = false;
        d.overlap = typed.toInt(&ok);
        d.overlapValid = ok && d.overlap >= 0 && d.overlap <= 120;
    }
    data::Query q = l.conn.query(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
            .arg(x.y(QStringLiteral("DOSSIER_date_debut")), x.y(QStringLiteral("DOSSIER_date_fin")),
                 x.y(QStringLiteral("DOSSIER_chevauchement")), x.t(kYears),
                 x.y(QStringLiteral("DOSSIER_exercice"))),
        {r.nextYear.trimmed()});
    if (q.next()) {
        if (!q.isNull(QStringLiteral("DOSSIER_date_debut")))
            d.start = q.date(QStringLiteral("DOSSIER_date_debut"));
        if (!q.isNull(QStringLiteral("DOSSIER_date_fin")))
            d.end = q.date(QStringLiteral("DOSSIER_date_fin"));
        if (!q.isNull(QStringLiteral("DOSSIER_chevauchement"))) {
            d.overlap = int(q.integer(QStringLiteral("DOSSIER_chevauchement")));
            d.overlapValid = true;
        }
    }
    return d;
}

QString carriedPiece(const QString& nextYear) {
    return cutToColumn(QStringLiteral("A-NOUVEAU ") + nextYear, kLines,
                       QStringLiteral("ECRITURE_piece"));
}

// The other processing modules, held for as long as the object lives.
class OtherModules {
public:
    // Empty when every module was taken; else the caption of the first one in use.
    QString take(data::Connection& conn) {
        for (const QString& caption : ClosingExcludedModules()) {
            std::unique_ptr<data::LockBackend> backend = data::createLockBackend(conn);
            const data::LockAttempt attempt = backend->tryAcquire(data::moduleLockKey(caption));
            if (attempt.status != data::LockStatus::Acquired) {
                held_.clear();
                return caption;
            }
            held_.push_back(std::move(backend));
        }
        return {};
    }
    ~OtherModules() {
        for (auto& b : held_) b->release();
    }

private:
    std::vector<std::unique_ptr<data::LockBackend>> held_;
};

QString moduleInUse(const QString& caption) {
    return QStringLiteral(
               "Le module '%1' est en cours d'utilisation : fermez-le sur tous les "
               "postes avant la clôture de l'exercice !")
        .arg(caption);
}

// The checks of the closing on the data alone (no lock), in the order the user meets them.
QString checkData(Ledger& l, const Names& x, const YearClosingRequest& r, const YearRow& year) {
    const QString journal = r.journal.trimmed();
    const QString next = r.nextYear.trimmed();
    if (journal.isEmpty())
        return QStringLiteral("Le journal est obligatoire !");
    if (!year.found)
        return QStringLiteral("L'exercice %1 n'existe pas !").arg(r.year);
    if (year.closed)
        return QStringLiteral("L'exercice %1 est déjà clôturé !").arg(r.year);
    if (!year.end.isValid())
        return QStringLiteral("L'exercice %1 n'a pas de date de fin !").arg(r.year);
    if (next.isEmpty())
        return QStringLiteral("Le code du nouvel exercice est obligatoire !");
    if (next == r.year)
        return QStringLiteral(
            "Le nouvel exercice doit avoir un autre code que l'exercice "
            "clôturé !");
    if (next.size() > 10)
        return QStringLiteral("Le code du nouvel exercice ne peut dépasser 10 caractères !");
    if (journal.size() > 4)
        return QStringLiteral("Le code du journal ne peut dépasser 4 caractères !");
    const YearRow nextRow = readYear(l, x, next);
    if (nextRow.closed)
        return QStringLiteral("L'exercice %1 est déjà clôturé !").arg(next);
    const NextDates d = nextDates(l, x, r);
    if (!d.start.isValid() || !d.end.isValid() || d.start > d.end)
        return QStringLiteral("Les dates du nouvel exercice ne sont pas valides !");
    if (d.start <= year.end)
        return QStringLiteral(
                   "Le nouvel exercice doit commencer après le %1, fin de l'exercice "
                   "%2 !")
            .arg(day(year.end), r.year);
    if (!d.overlapValid)
        return QStringLiteral(
            "La durée de la clôture du nouvel exercice doit être un nombre de "
            "mois !");
    for (auto it = r.identity.cbegin(); it != r.identity.cend(); ++it) {
        if (!YearClosingIdentityColumns().contains(it.key()) || !isNumberColumn(it.key()) ||
            it.value().trimmed().isEmpty())
            continue;
        bool ok = false;
        const int v = it.value().trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 255 * 100)
            return QStringLiteral("La valeur « %1 » n'est pas un nombre valide !")
                .arg(it.value().trimmed());
    }
    {
        data::Query q = l.conn.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %1 <> ? AND %1 <> ? AND %3 <= ? AND %4 >= ? "
                           "ORDER BY %1")
                .arg(x.y(QStringLiteral("DOSSIER_exercice")), x.t(kYears),
                     x.y(QStringLiteral("DOSSIER_date_debut")),
                     x.y(QStringLiteral("DOSSIER_date_fin"))),
            {r.year, next, d.end, d.start});
        if (q.next())
            return QStringLiteral("Les dates du nouvel exercice chevauchent l'exercice %1 !")
                .arg(q.value(0).toString());
    }
    if (l.conn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IN (?, ?) AND %3 = ?")
                        .arg(x.t(kJournals), x.j(QStringLiteral("JOURNAUX_exercice")),
                             x.j(QStringLiteral("JOURNAUX_id"))),
                    {r.year, next, journal})
            .toInt() == 0)
        return QStringLiteral("Le journal %1 n'existe pas dans l'exercice %2 !")
            .arg(journal, r.year);
    if (l.conn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                        .arg(x.t(kLines), x.e(QStringLiteral("ECRITURE_exercice")),
                             x.e(QStringLiteral("ECRITURE_journal")),
                             x.e(QStringLiteral("ECRITURE_piece"))),
                    {next, journal, carriedPiece(next)})
            .toInt() > 0)
        return QStringLiteral(
                   "L'exercice %1 contient déjà des à-nouveaux du journal %2 (pièce "
                   "« %3 ») : la clôture a déjà eu lieu !")
            .arg(next, journal, carriedPiece(next));

    // Every line up to the end must be validated.
    {
        data::Query q = l.conn.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND COALESCE(%4, '') <> ? AND %5 <= ? "
                           "GROUP BY %1 ORDER BY %1")
                .arg(x.e(QStringLiteral("ECRITURE_journal")), x.t(kLines),
                     x.e(QStringLiteral("ECRITURE_exercice")), x.e(QStringLiteral("ECRITURE_type")),
                     x.e(QStringLiteral("ECRITURE_date"))),
            {r.year, QStringLiteral("V"), year.end});
        if (q.next())
            return QStringLiteral("Le Journal %1 n'est pas validé").arg(q.value(0).toString());
    }
    // The result accounts take the year's result afresh: both must be at zero.
    {
        data::Query q = l.conn.query(
            QStringLiteral("SELECT %1, SUM(%2) AS s FROM %3 WHERE %4 = ? AND %1 IN (?, ?) "
                           "GROUP BY %1 ORDER BY %1")
                .arg(x.e(QStringLiteral("ECRITURE_compte")),
                     x.e(QStringLiteral("ECRITURE_montant")), x.t(kLines),
                     x.e(QStringLiteral("ECRITURE_exercice"))),
            {r.year, kProfitAccount, kLossAccount});
        while (q.next()) {
            const Money s = q.money(1);
            if (!s.isZero())
                return QStringLiteral("Le Compte %1 est %2 de %3")
                    .arg(q.value(0).toString(),
                         s > Money() ? QStringLiteral("débiteur") : QStringLiteral("créditeur"),
                         currency(s > Money() ? s : -s));
        }
    }
    // Each lettering code of each lettrable account balances, over the year and the next one
    // (a code may continue there).
    {
        data::Query q = l.conn.query(
            QStringLiteral(
                "SELECT e.%1, e.%2, SUM(e.%3) AS s FROM %4 e JOIN %5 c ON c.%6 = ? AND c.%7 = "
                "e.%1 AND COALESCE(c.%8, 0) <> 0 WHERE e.%9 IN (?, ?) AND e.%2 IS NOT NULL AND "
                "e.%2 <> '' GROUP BY e.%1, e.%2 HAVING SUM(e.%3) <> 0 AND MIN(CASE WHEN e.%9 = ? "
                "THEN 0 ELSE 1 END) = 0 ORDER BY e.%1, e.%2")
                .arg(x.e(QStringLiteral("ECRITURE_compte")),
                     x.e(QStringLiteral("ECRITURE_lettrage")),
                     x.e(QStringLiteral("ECRITURE_montant")), x.t(kLines), x.t(kAccounts),
                     x.a(QStringLiteral("COMPTE_exercice")), x.a(QStringLiteral("COMPTE_id")),
                     x.a(QStringLiteral("COMPTE_lettrable")),
                     x.e(QStringLiteral("ECRITURE_exercice"))),
            {r.year, r.year, next, r.year});
        if (q.next()) {
            const Money s = q.money(2);
            return QStringLiteral("Le lettrage %1 du compte %2 est %3 de %4")
                .arg(q.value(1).toString(), q.value(0).toString(),
                     s > Money() ? QStringLiteral("débiteur") : QStringLiteral("créditeur"),
                     currency(s > Money() ? s : -s));
        }
    }
    return {};
}

}  // namespace

const QStringList& YearClosingIdentityColumns() {
    static const QStringList columns = {QStringLiteral("DOSSIER_nom_CE"),
                                        QStringLiteral("DOSSIER_adresse"),
                                        QStringLiteral("DOSSIER_code_postal"),
                                        QStringLiteral("DOSSIER_commune"),
                                        QStringLiteral("DOSSIER_siret"),
                                        QStringLiteral("DOSSIER_ape"),
                                        QStringLiteral("DOSSIER_longueur_comptes"),
                                        QStringLiteral("DOSSIER_longueur_fournisseurs"),
                                        QStringLiteral("DOSSIER_longueur_clients"),
                                        QStringLiteral("DOSSIER_racine_fournisseurs"),
                                        QStringLiteral("DOSSIER_racine_clients")};
    return columns;
}

const QStringList& ClosingExcludedModules() {
    static const QStringList modules = {
        QStringLiteral("Validation du Brouillard"), QStringLiteral("Lettrage des Ecritures"),
        QStringLiteral("Remise de chèques"), QStringLiteral("Rapprochement Bancaire"),
        QStringLiteral("Fichier des Ecritures Comptables (FEC)")};
    return modules;
}

YearClosingProposal ProposeYearClosing(Ledger& l, const QString& year) {
    const Names x(l);
    YearClosingProposal p;
    p.request.year = year;
    QStringList cols{x.y(QStringLiteral("DOSSIER_date_debut")),
                     x.y(QStringLiteral("DOSSIER_date_fin")),
                     x.y(QStringLiteral("DOSSIER_chevauchement"))};
    for (const QString& c : YearClosingIdentityColumns()) cols << x.y(c);
    data::Query q = l.conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                     .arg(cols.join(QStringLiteral(", ")), x.t(kYears),
                                          x.y(QStringLiteral("DOSSIER_exercice"))),
                                 {year});
    if (!q.next())
        return p;
    p.found = true;
    p.start = q.date(QStringLiteral("DOSSIER_date_debut"));
    p.end = q.date(QStringLiteral("DOSSIER_date_fin"));
    p.overlap = int(q.integer(QStringLiteral("DOSSIER_chevauchement")));
    for (const QString& c : YearClosingIdentityColumns()) p.request.identity.insert(c, q.text(c));
    bool numeric = false;
    const qlonglong code = year.trimmed().toLongLong(&numeric);
    if (numeric)
        p.request.nextYear = QString::number(code + 1);
    // QDate::addYears falls back to the month's last day (29 February gives 28 February).
    if (p.start.isValid())
        p.request.nextStart = p.start.addYears(1);
    if (p.end.isValid())
        p.request.nextEnd = p.end.addYears(1);
    p.request.nextOverlap =
        q.isNull(QStringLiteral("DOSSIER_chevauchement")) ? QString() : QString::number(p.overlap);
    if (l.settings.cashBasis) {
        p.request.journal =
            l.conn
                .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND COALESCE(%4, 0) <> 0 "
                                       "ORDER BY %1")
                            .arg(x.j(QStringLiteral("JOURNAUX_id")), x.t(kJournals),
                                 x.j(QStringLiteral("JOURNAUX_exercice")),
                                 x.j(QStringLiteral("JOURNAUX_gestion"))),
                        {year})
                .toString();
    } else {
        p.request.journal = QStringLiteral("AN");
    }
    return p;
}

QStringList YearCodes(Ledger& l) {
    const Names x(l);
    QStringList out;
    data::Query q = l.conn.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                                     .arg(x.y(QStringLiteral("DOSSIER_exercice")), x.t(kYears)));
    while (q.next()) out << q.value(0).toString();
    return out;
}

bool NextYearExists(Ledger& l, const QString& nextYear) {
    const Names x(l);
    return readYear(l, x, nextYear.trimmed()).found;
}

QString CheckYearClosing(Ledger& l, const YearClosingRequest& r) {
    const Names x(l);
    const QString fault = checkData(l, x, r, readYear(l, x, r.year));
    if (!fault.isEmpty())
        return fault;
    OtherModules modules;
    const QString inUse = modules.take(l.conn);
    return inUse.isEmpty() ? QString() : moduleInUse(inUse);
}

YearClosingOutcome CloseYear(Ledger& l, const YearClosingRequest& request,
                             const QDate& validationDay, const std::function<void(int)>& progress) {
    const Names x(l);
    auto step = [&](int n) {
        if (progress)
            progress(int(100.0 * n / 15 + 0.5));
    };
    YearClosingRequest r = request;
    r.nextYear = r.nextYear.trimmed();
    r.journal = r.journal.trimmed();
    const QString Y = r.year;
    const QString N = r.nextYear;
    const QString J = r.journal;
    const QString piece = carriedPiece(N);
    YearClosingOutcome out;

    // No processing window may write while the year closes.
    OtherModules modules;
    if (const QString inUse = modules.take(l.conn); !inUse.isEmpty())
        throw Refused(moduleInUse(inUse));

    data::Transaction t = l.conn.transaction();
    const YearRow year = readYear(l, x, Y, true);
    if (const QString fault = checkData(l, x, r, year); !fault.isEmpty())
        throw Refused(fault);
    const QDate E = year.end;
    const NextDates next = nextDates(l, x, r);
    const QDate S = next.start;
    const bool nextExists = readYear(l, x, N, true).found;

    auto exec = [&](const QString& sql, const QVariantList& binds = {}) {
        return l.conn.exec(sql, binds);
    };
    const QString lines = x.t(kLines);
    const QString accounts = x.t(kAccounts);
    auto e = [&](const char* col) { return x.e(QString::fromLatin1(col)); };
    auto a = [&](const char* col) { return x.a(QString::fromLatin1(col)); };

    // Line numbers: the carry-forward journal's month and every journal-month the move reaches.
    {
        QList<JournalMonthKey> months{{N, J, S}};
        data::Query q = l.conn.query(
            QStringLiteral(
                "SELECT %1, MIN(%2) AS d FROM %3 WHERE %4 = ? AND %2 > ? GROUP BY %1, %5")
                .arg(e("ECRITURE_journal"), e("ECRITURE_date"), lines, e("ECRITURE_exercice"),
                     x.d.monthKey(e("ECRITURE_date"))),
            {Y, E});
        while (q.next()) months.append({N, q.value(0).toString(), q.date(QStringLiteral("d"))});
        takeLineNumbers(l.sql, months);
    }

    // Step 1: the next year's row, created or completed (nothing it holds is replaced).
    step(1);
    {
        QList<QPair<QString, QVariant>> values;
        values << qMakePair(QStringLiteral("DOSSIER_exercice_precedent"), QVariant(Y));
        values << qMakePair(QStringLiteral("DOSSIER_date_debut"), QVariant(r.nextStart));
        values << qMakePair(QStringLiteral("DOSSIER_date_fin"), QVariant(r.nextEnd));
        if (!r.nextOverlap.trimmed().isEmpty())
            values << qMakePair(QStringLiteral("DOSSIER_chevauchement"), QVariant(next.overlap));
        for (const QString& col : YearClosingIdentityColumns()) {
            const QString text = r.identity.value(col).trimmed();
            if (text.isEmpty())
                continue;
            values << qMakePair(col, isNumberColumn(col)
                                         ? QVariant(text.toInt())
                                         : QVariant(cutToColumn(text, kYears, col)));
        }
        QStringList cols, parts;
        QVariantList binds;
        if (!nextExists) {
            cols << x.y(QStringLiteral("DOSSIER_exercice"));
            binds << N;
            for (const auto& [col, v] : values) {
                if (!v.isValid() || (v.typeId() == QMetaType::QDate && !v.toDate().isValid()))
                    continue;
                cols << x.y(col);
                binds << v;
            }
            exec(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(x.t(kYears), cols.join(QStringLiteral(", ")),
                         QStringList(binds.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                binds);
        } else {
            for (const auto& [col, v] : values) {
                if (v.typeId() == QMetaType::QDate && !v.toDate().isValid())
                    continue;
                const QString c = x.y(col);
                if (isNumberColumn(col) || v.typeId() == QMetaType::QDate)
                    parts << QStringLiteral("%1 = COALESCE(%1, %2)").arg(c, x.cast(kYears, col));
                else
                    parts << QStringLiteral(
                                 "%1 = CASE WHEN %1 IS NULL OR %1 = '' THEN %2 ELSE %1 "
                                 "END")
                                 .arg(c, x.cast(kYears, col));
                binds << v;
            }
            binds << N;
            exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                     .arg(x.t(kYears), parts.join(QStringLiteral(", ")),
                          x.y(QStringLiteral("DOSSIER_exercice"))),
                 binds);
        }
    }

    // Step 2: the closed year ends its overlap and is closed.
    step(2);
    exec(QStringLiteral("UPDATE %1 SET %2 = 0, %3 = 1 WHERE %4 = ?")
             .arg(x.t(kYears), x.y(QStringLiteral("DOSSIER_chevauchement")),
                  x.y(QStringLiteral("DOSSIER_cloture")), x.y(QStringLiteral("DOSSIER_exercice"))),
         {Y});

    // Step 3: the chart. Accounts that lines use without a row are created in the closed year
    // first, so that their lines are carried like any other.
    step(3);
    exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, %7 FROM %8 e WHERE e.%9 = ? "
                        "AND NOT EXISTS (SELECT 1 FROM %1 c WHERE c.%2 = e.%9 AND c.%3 = e.%10) "
                        "GROUP BY e.%10")
             .arg(accounts, a("COMPTE_exercice"), a("COMPTE_id"), a("COMPTE_intitule"),
                  x.cast(kAccounts, QStringLiteral("COMPTE_exercice")),
                  QStringLiteral("e.") + e("ECRITURE_compte"),
                  x.cast(kAccounts, QStringLiteral("COMPTE_intitule")), lines)
             .arg(e("ECRITURE_exercice"), e("ECRITURE_compte")),
         {Y, kCreatedAccountLabel, Y});
    exec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5 FROM %1 o WHERE o.%2 = ? AND o.%6 "
                        "NOT IN (?, ?) AND NOT EXISTS (SELECT 1 FROM %1 c WHERE c.%2 = ? AND c.%6 "
                        "= o.%6)")
             .arg(accounts, a("COMPTE_exercice"),
                  x.list(kAccounts, kCopiedAccountColumns).join(QStringLiteral(", ")),
                  x.cast(kAccounts, QStringLiteral("COMPTE_exercice")),
                  x.list(kAccounts, kCopiedAccountColumns, QStringLiteral("o"))
                      .join(QStringLiteral(", ")),
                  a("COMPTE_id")),
         {N, Y, kProfitAccount, kLossAccount, N});
    for (const auto& [id, label] :
         {qMakePair(kProfitAccount, QStringLiteral("RESULTAT de l'EXERCICE (Bénéfice)")),
          qMakePair(kLossAccount, QStringLiteral("RESULTAT de l'EXERCICE (Perte)"))})
        exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, %7 WHERE NOT EXISTS "
                            "(SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?)")
                 .arg(accounts, a("COMPTE_exercice"), a("COMPTE_id"), a("COMPTE_intitule"),
                      x.cast(kAccounts, QStringLiteral("COMPTE_exercice")),
                      x.cast(kAccounts, QStringLiteral("COMPTE_id")),
                      x.cast(kAccounts, QStringLiteral("COMPTE_intitule"))),
             {N, id, label, N, id});

    // Step 4: third parties, on the next year's row of the same account.
    step(4);
    exec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT n.%4, %5 FROM %1 t JOIN %6 o ON o.%4 = "
                        "t.%2 AND o.%7 = ? JOIN %6 n ON n.%7 = ? AND n.%8 = o.%8 WHERE NOT "
                        "EXISTS (SELECT 1 FROM %1 d WHERE d.%2 = n.%4)")
             .arg(x.t(kThirdParties), x.c(kThirdParties, QStringLiteral("TIERS_id")),
                  x.list(kThirdParties, kCopiedThirdPartyColumns).join(QStringLiteral(", ")),
                  a("Enr"),
                  x.list(kThirdParties, kCopiedThirdPartyColumns, QStringLiteral("t"))
                      .join(QStringLiteral(", ")),
                  accounts, a("COMPTE_exercice"), a("COMPTE_id")),
         {Y, N});

    // Step 5: journals (their management flag too), and the pending statement lines of the
    // banks that the next year does not hold yet.
    step(5);
    exec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5 FROM %1 o WHERE o.%2 = ? AND NOT "
                        "EXISTS (SELECT 1 FROM %1 d WHERE d.%2 = ? AND d.%6 = o.%6)")
             .arg(x.t(kJournals), x.j(QStringLiteral("JOURNAUX_exercice")),
                  x.list(kJournals, kCopiedJournalColumns).join(QStringLiteral(", ")),
                  x.cast(kJournals, QStringLiteral("JOURNAUX_exercice")),
                  x.list(kJournals, kCopiedJournalColumns, QStringLiteral("o"))
                      .join(QStringLiteral(", ")),
                  x.j(QStringLiteral("JOURNAUX_id"))),
         {N, Y, N});
    {
        const QStringList cols = {
            QStringLiteral("RAPPROCHEMENT_compte"), QStringLiteral("RAPPROCHEMENT_ligne"),
            QStringLiteral("RAPPROCHEMENT_date"), QStringLiteral("RAPPROCHEMENT_libelle"),
            QStringLiteral("RAPPROCHEMENT_montant")};
        const QString yearCol = x.c(kStatements, QStringLiteral("RAPPROCHEMENT_exercice"));
        const QString account = x.c(kStatements, QStringLiteral("RAPPROCHEMENT_compte"));
        exec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5 FROM %1 o WHERE o.%2 = ? AND "
                            "NOT EXISTS (SELECT 1 FROM %1 d WHERE d.%2 = ? AND d.%6 = o.%6)")
                 .arg(x.t(kStatements), yearCol,
                      x.list(kStatements, cols).join(QStringLiteral(", ")),
                      x.cast(kStatements, QStringLiteral("RAPPROCHEMENT_exercice")),
                      x.list(kStatements, cols, QStringLiteral("o")).join(QStringLiteral(", ")),
                      account),
             {N, Y, N});
    }

    // Step 6: the work table; its counter numbers the carry-forward lines.
    step(6);
    {
        const data::TableDef* def = data::Catalogue::instance().table(kLines, data::Db::Compta);
        data::ColumnDef counter;
        counter.name = QStringLiteral("ECRITURE_ligne");
        counter.type = data::ColumnType::Counter;
        QStringList defs{x.d.columnDefinition(counter)};
        for (const QString& col : kWorkColumns) {
            data::ColumnDef c = *def->column(col);
            c.notNull = false;
            defs << x.d.columnDefinition(c);
        }
        exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)")
                 .arg(kWork, defs.join(QStringLiteral(", "))));
    }
    struct DropWork {
        data::Connection& conn;
        bool dropped = false;
        ~DropWork() {
            if (dropped)
                return;
            try {
                conn.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kWork));
            } catch (...) {
                // A failed transaction takes the table with its rollback.
            }
        }
    } dropWork{l.conn};
    const QString into = QStringLiteral("INSERT INTO %1 (%2) ")
                             .arg(kWork, x.list(kLines, kWorkColumns).join(QStringLiteral(", ")));
    // A summary line: year, account, date, journal, amount, piece, label, …, type "V".
    auto summary = [&](const QString& account, const QString& amount, const QString& label,
                       const QString& reconciled) {
        return QStringLiteral(
                   "SELECT %1, %2, %3, %4, %5, %6, %7, NULL, NULL, NULL, NULL, NULL, "
                   "'V', %8, 0 ")
            .arg(x.ecast(QStringLiteral("ECRITURE_exercice")), account,
                 x.ecast(QStringLiteral("ECRITURE_date")),
                 x.ecast(QStringLiteral("ECRITURE_journal")), amount,
                 x.ecast(QStringLiteral("ECRITURE_piece")), label, reconciled);
    };
    const QVariantList summaryHead{N, S, J};  // binds before the amount
    // A detail line repeats a line of the closed year (alias e) under the carry-forward date.
    const QString detail =
        QStringLiteral(
            "SELECT %1, e.%2, %3, %4, e.%5, e.%6, SUBSTR(%7, 1, 60), e.%8, e.%9, e.%10, "
            "e.%11, e.%12, %13, e.%14, e.%15 ")
            .arg(x.ecast(QStringLiteral("ECRITURE_exercice")), e("ECRITURE_compte"),
                 x.ecast(QStringLiteral("ECRITURE_date")),
                 x.ecast(QStringLiteral("ECRITURE_journal")), e("ECRITURE_montant"),
                 e("ECRITURE_piece"),
                 x.d.concat({x.d.shortDate(QStringLiteral("e.") + e("ECRITURE_date")),
                             data::Dialect::literal(QStringLiteral(" - ")),
                             QStringLiteral("e.") + e("ECRITURE_libelle")}),
                 e("ECRITURE_analytique"), e("ECRITURE_lettrage"))
            .arg(e("ECRITURE_lettrage_date"), e("ECRITURE_echeance"), e("ECRITURE_pointage"),
                 QStringLiteral("'V'"), e("ECRITURE_rapprochement"), e("ECRITURE_extourne"));
    // The closed year's lines up to the end, with their account row (alias c).
    const QString closedLines =
        QStringLiteral(
            "FROM %1 e JOIN %2 c ON c.%3 = e.%4 AND c.%5 = e.%6 WHERE e.%6 = ? AND "
            "e.%7 <= ? ")
            .arg(lines, accounts, a("COMPTE_id"), e("ECRITURE_compte"), a("COMPTE_exercice"),
                 e("ECRITURE_exercice"), e("ECRITURE_date"));
    const QString notResult =
        QStringLiteral("c.%1 NOT LIKE '6%' AND c.%1 NOT LIKE '7%' ").arg(a("COMPTE_id"));
    const QString lettrable = QStringLiteral("COALESCE(c.%1, 0)").arg(a("COMPTE_lettrable"));
    const QString banked = QStringLiteral("COALESCE(c.%1, 0)").arg(a("COMPTE_rapprochement"));

    // Step 7: the result of the year, on 129000 for a loss and 120000 for a profit.
    step(7);
    {
        data::Query q = l.conn.query(
            QStringLiteral("SELECT SUM(e.%1) ").arg(e("ECRITURE_montant")) + closedLines +
                QStringLiteral("AND (c.%1 LIKE '6%' OR c.%1 LIKE '7%')").arg(a("COMPTE_id")),
            {Y, E});
        out.result = q.next() ? q.money(0) : Money();
    }
    if (!out.result.isZero()) {
        const bool loss = out.result > Money();
        exec(into + summary(x.ecast(QStringLiteral("ECRITURE_compte")),
                            x.ecast(QStringLiteral("ECRITURE_montant")),
                            x.ecast(QStringLiteral("ECRITURE_libelle")), QStringLiteral("NULL")),
             {N, loss ? kLossAccount : kProfitAccount, S, J, QVariant::fromValue(out.result), piece,
              loss ? QStringLiteral("PERTE de l'EXERCICE")
                   : QStringLiteral("BENEFICE de l'EXERCICE")});
    }

    // Step 8: the receipts account, read from the settings row as it stands.
    step(8);
    const QString receipts =
        rules::getLicenceSetting(l.conn, QStringLiteral("COMPTA_compte_encaissement_code"))
            .trimmed();
    const QString notReceipts = QStringLiteral("c.%1 <> ? ").arg(a("COMPTE_id"));

    // Step 9: open lines of the lettrable accounts: unlettered, or of a code that continues
    // after the end.
    step(9);
    exec(into + detail + closedLines +
             QStringLiteral("AND %1 <> 0 AND %2 = 0 AND ").arg(lettrable, banked) + notResult +
             QStringLiteral("AND ") + notReceipts +
             QStringLiteral("AND (e.%1 IS NULL OR e.%1 = '' OR EXISTS (SELECT 1 FROM %2 f WHERE "
                            "f.%3 = e.%3 AND f.%4 > ? AND f.%1 = e.%1)) ORDER BY e.%3, e.%4, e.%5")
                 .arg(e("ECRITURE_lettrage"), lines, e("ECRITURE_compte"), e("ECRITURE_date"),
                      e("Enr")),
         {N, S, J, Y, E, receipts, E});

    // Step 10: one balance line per other balance-sheet account.
    step(10);
    exec(into +
             summary(QStringLiteral("c.") + a("COMPTE_id"),
                     QStringLiteral("SUM(e.%1)").arg(e("ECRITURE_montant")),
                     x.ecast(QStringLiteral("ECRITURE_libelle")), QStringLiteral("NULL")) +
             closedLines + QStringLiteral("AND %1 = 0 AND %2 = 0 AND ").arg(lettrable, banked) +
             notResult + QStringLiteral("AND ") + notReceipts +
             QStringLiteral("GROUP BY c.%1 HAVING SUM(e.%2) <> 0 ORDER BY c.%1")
                 .arg(a("COMPTE_id"), e("ECRITURE_montant")),
         {N, S, J, piece, kCarriedLabel, Y, E, receipts});

    // Step 11: the receipts account, whatever its flags: its balance and, against it, the
    // cheques not remitted yet, which follow one by one and stay to be remitted.
    step(11);
    const QString waitingCheque =
        QStringLiteral(
            "AND e.%1 > 0 AND COALESCE(e.%2, 0) = 0 AND NOT EXISTS (SELECT 1 FROM %3 "
            "m WHERE m.%4 = e.%5) AND COALESCE(e.%6, '') NOT LIKE 'Remise Chèques%' "
            "AND COALESCE(e.%6, '') <> ? ")
            .arg(e("ECRITURE_montant"), e("ECRITURE_extourne"), x.t(kRemits),
                 x.c(kRemits, QStringLiteral("REMISE_id")), e("Enr"), e("ECRITURE_libelle"));
    if (!receipts.isEmpty()) {
        const QString whereReceipts = QStringLiteral("AND c.%1 = ? ").arg(a("COMPTE_id"));
        exec(into +
                 summary(QStringLiteral("c.") + a("COMPTE_id"),
                         QStringLiteral("SUM(e.%1)").arg(e("ECRITURE_montant")),
                         x.ecast(QStringLiteral("ECRITURE_libelle")), QStringLiteral("NULL")) +
                 closedLines + whereReceipts +
                 QStringLiteral("GROUP BY c.%1 HAVING SUM(e.%2) <> 0")
                     .arg(a("COMPTE_id"), e("ECRITURE_montant")),
             {N, S, J, piece, kCarriedLabel, Y, E, receipts});
        exec(into +
                 summary(QStringLiteral("c.") + a("COMPTE_id"),
                         QStringLiteral("-SUM(e.%1)").arg(e("ECRITURE_montant")),
                         x.ecast(QStringLiteral("ECRITURE_libelle")), QStringLiteral("NULL")) +
                 closedLines + whereReceipts + waitingCheque +
                 QStringLiteral("GROUP BY c.%1 HAVING SUM(e.%2) <> 0")
                     .arg(a("COMPTE_id"), e("ECRITURE_montant")),
             {N, S, J, piece, kCarriedLabel, Y, E, receipts, kCarriedLabel});
        exec(into + detail + closedLines + whereReceipts + waitingCheque +
                 QStringLiteral("ORDER BY e.%1, e.%2").arg(e("ECRITURE_date"), e("Enr")),
             {N, S, J, Y, E, receipts, kCarriedLabel});
    }

    // Step 12: bank accounts: the part reconciled by the end (reversals with it) as one line
    // reconciled on the new year's start, every other line one by one.
    step(12);
    const QString reconciledByEnd =
        QStringLiteral("((e.%1 IS NOT NULL AND e.%1 <= ?) OR COALESCE(e.%2, 0) <> 0) ")
            .arg(e("ECRITURE_rapprochement"), e("ECRITURE_extourne"));
    exec(into +
             summary(QStringLiteral("c.") + a("COMPTE_id"),
                     QStringLiteral("SUM(e.%1)").arg(e("ECRITURE_montant")),
                     x.ecast(QStringLiteral("ECRITURE_libelle")),
                     x.ecast(QStringLiteral("ECRITURE_rapprochement"))) +
             closedLines + QStringLiteral("AND %1 <> 0 AND ").arg(banked) + notResult +
             QStringLiteral("AND ") + notReceipts + QStringLiteral("AND ") + reconciledByEnd +
             QStringLiteral("GROUP BY c.%1 HAVING SUM(e.%2) <> 0 ORDER BY c.%1")
                 .arg(a("COMPTE_id"), e("ECRITURE_montant")),
         {N, S, J, piece, kCarriedLabel, S, Y, E, receipts, E});
    exec(into + detail + closedLines + QStringLiteral("AND %1 <> 0 AND ").arg(banked) + notResult +
             QStringLiteral("AND ") + notReceipts + QStringLiteral("AND NOT ") + reconciledByEnd +
             QStringLiteral("ORDER BY e.%1, e.%2, e.%3")
                 .arg(e("ECRITURE_compte"), e("ECRITURE_date"), e("Enr")),
         {N, S, J, Y, E, receipts, E});

    // Step 13: the work table into the ledger, after the journal's last line of the month, as
    // one entry numbered in the next year.
    step(13);
    const int carriedCount =
        int(l.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kWork)).toLongLong());
    const qint64 lastLine = takeLineNumbers(l.sql, {{N, J, S, carriedCount}}).first();
    const QStringList ledgerCols = x.list(kLines, kWorkColumns);
    out.carried =
        exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %3 + ?, -1 FROM %6 ORDER BY %3")
                 .arg(lines, ledgerCols.join(QStringLiteral(", ")), e("ECRITURE_ligne"),
                      e("ECRITURE_cle"), ledgerCols.join(QStringLiteral(", ")), kWork),
             {lastLine});
    qint64 entryKey = 0;
    if (out.carried > 0) {
        entryKey = l.conn
                       .scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ? AND %4 = -1")
                                   .arg(e("Enr"), lines, e("ECRITURE_exercice"), e("ECRITURE_cle")),
                               {N})
                       .toLongLong();
        exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = -1")
                 .arg(lines, e("ECRITURE_cle"), e("ECRITURE_exercice")),
             {entryKey, N});
        EntryNumbering(l).numberValidated(
            N, LedgerScope{QStringLiteral("%1 = ?").arg(e("ECRITURE_cle")), {entryKey}},
            validationDay);
    }

    // Step 14.
    step(14);
    exec(QStringLiteral("DROP TABLE %1").arg(kWork));
    dropWork.dropped = true;

    // Step 15: the lines dated after the end go to the next year, after the lines its journals
    // already hold in their months; validated ones take their numbers there.
    step(15);
    exec(QStringLiteral("UPDATE %1 SET %2 = %2 + COALESCE((SELECT MAX(f.%2) FROM %1 f WHERE f.%3 "
                        "= ? AND f.%4 = %1.%4 AND %5 = %6), 0) WHERE %3 = ? AND %7 > ?")
             .arg(lines, e("ECRITURE_ligne"), e("ECRITURE_exercice"), e("ECRITURE_journal"),
                  x.d.monthKey(QStringLiteral("f.") + e("ECRITURE_date")),
                  x.d.monthKey(lines + QLatin1Char('.') + e("ECRITURE_date")), e("ECRITURE_date")),
         {N, Y, E});
    out.moved =
        exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = NULL WHERE %2 = ? AND %4 > ?")
                 .arg(lines, e("ECRITURE_exercice"), e("ECRITURE_numero"), e("ECRITURE_date")),
             {N, Y, E});
    raiseLineCounters(l.sql, N);
    if (out.moved > 0)
        EntryNumbering(l).numberValidated(
            N, LedgerScope{QStringLiteral("%1 > ?").arg(e("ECRITURE_date")), {E}}, validationDay);

    // The receipts account's balance line and its counter line are remitted from the start.
    if (entryKey != 0 && !receipts.isEmpty())
        exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT e.%6, e.%7, e.%8, 1 FROM %9 e "
                            "WHERE e.%10 = ? AND e.%8 = ? AND e.%11 = ? AND e.%12 = ? AND NOT "
                            "EXISTS (SELECT 1 FROM %1 m WHERE m.%2 = e.%6)")
                 .arg(x.t(kRemits), x.c(kRemits, QStringLiteral("REMISE_id")),
                      x.c(kRemits, QStringLiteral("REMISE_date")),
                      x.c(kRemits, QStringLiteral("REMISE_banque")),
                      x.c(kRemits, QStringLiteral("REMISE_validation")), e("Enr"),
                      e("ECRITURE_date"), e("ECRITURE_compte"), lines)
                 .arg(e("ECRITURE_cle"), e("ECRITURE_piece"), e("ECRITURE_libelle")),
             {entryKey, receipts, piece, kCarriedLabel});

    // The last check: the carry-forward balances and gives each account its balance at the end
    // (the result accounts together the result).
    {
        Money total;
        if (entryKey != 0) {
            data::Query q = l.conn.query(
                QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ? AND %4 = ?")
                    .arg(e("ECRITURE_montant"), lines, e("ECRITURE_exercice"), e("ECRITURE_cle")),
                {N, entryKey});
            total = q.next() ? q.money(0) : Money();
        }
        if (!total.isZero())
            throw Refused(QStringLiteral("La clôture est annulée : les écritures d'à-nouveaux ne "
                                         "sont pas équilibrées (écart de %1).")
                              .arg(currency(total)));
        const QString account = e("ECRITURE_compte");
        data::Query q = l.conn.query(
            QStringLiteral(
                "SELECT k, SUM(b) AS b, SUM(n) AS n FROM (SELECT CASE WHEN %1 LIKE '6%' OR %1 "
                "LIKE '7%' THEN ? ELSE %1 END AS k, %2 AS b, 0 AS n FROM %3 WHERE %4 = ? AND %5 "
                "<= ? UNION ALL SELECT CASE WHEN %1 = ? THEN ? ELSE %1 END, 0, %2 FROM %3 WHERE "
                "%4 = ? AND %6 = ?) t GROUP BY k HAVING SUM(b) <> SUM(n) ORDER BY k")
                .arg(account, e("ECRITURE_montant"), lines, e("ECRITURE_exercice"),
                     e("ECRITURE_date"), e("ECRITURE_cle")),
            {kProfitAccount, Y, E, kLossAccount, kProfitAccount, N, entryKey});
        if (q.next())
            throw Refused(QStringLiteral("La clôture est annulée : le compte %1 reporterait %2 au "
                                         "lieu de son solde de %3 au %4.")
                              .arg(q.value(0).toString(), currency(q.money(2)),
                                   currency(q.money(1)), day(E)));
    }

    // The next year becomes the current one, with the closing.
    exec(QStringLiteral("UPDATE %1 SET %2 = ?")
             .arg(l.names().table(QStringLiteral("LICENCE")),
                  l.names().col(QStringLiteral("LICENCE"), QStringLiteral("COMPTA_dossier"))),
         {N});
    t.commit();
    return out;
}

}  // namespace qm::accounting::processing
