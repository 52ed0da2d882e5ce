#include "payments/cheque_letters.h"

#include <QHash>

#include "accounting/batch_posting.h"
#include "core/money.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "output/amount_in_words.h"
#include "payments/ledger_access.h"
#include "payments/report_layout.h"
#include "rules/numbering.h"
#include "rules/states.h"

namespace qm::payments {

using core::Money;
using core::MsgAnswer;
using core::MsgKind;

namespace {

const QString kReportName = QString::fromUtf8("Lettre chèque");
const QString kTitle = QString::fromUtf8("Lettres Chèque");
constexpr int kNumberWidth = 7;  // LC_numero

// What one letter prints and posts.
struct LetterSource {
    qint64 enr = 0;
    QString member;
    QString payee;
    QString place;
    QString body;
    Money amount;
    QString product;
    QString chargeAccount, chargeLabel, bodyAccount, bodyLabel, analytic;
    QString title;
    QString firstNames, name;
    QString address, postcode, town;
};

// The member's title, a single space for a code that names none.
QString titleOf(const QVariant& genre) {
    const QString title = rules::titleText(genre);
    return title.isEmpty() ? QStringLiteral(" ") : title;
}

// The registration with its product and member; nullopt when one of them is missing, when the
// registration has a payment line already or names no payee.
std::optional<LetterSource> readSource(data::Connection& conn, ChequeLetterKind kind, qint64 enr) {
    const bool refund = kind == ChequeLetterKind::Refund;
    const QString product = refund ? QStringLiteral("REMBTS") : QStringLiteral("MA");
    const QString productColumns =
        refund ? QStringLiteral(
                     "REMBTS.REMBT_etablissement, REMBTS.REMBT_charge_compte, "
                     "REMBTS.REMBT_charge_intitule, REMBTS.REMBT_organisme_compte, "
                     "REMBTS.REMBT_organisme_intitule, REMBTS.REMBT_analytique")
               : QStringLiteral("MA.MA_description, NULL, NULL, NULL, NULL, NULL");
    data::Query q = conn.query(
        QStringLiteral(
            "SELECT ACTIVITES.ACTIVITE_matricule, ACTIVITES.ACTIVITE_option, "
            "ACTIVITES.ACTIVITE_lieu, ACTIVITES.ADULTE_carte1, ACTIVITES.TOTAL_ce, "
            "(SELECT COUNT(*) FROM ACTIVITES_reglements WHERE "
            "ACTIVITES_reglements.REGLEMENT_id = ACTIVITES.Enr), %1, OD.OD_genre, OD.OD_prenoms, "
            "OD.OD_nom, OD.OD_residence_adresse, OD.OD_residence_code_postal, "
            "OD.OD_residence_commune FROM ACTIVITES INNER JOIN %2 ON ACTIVITES.ACTIVITE_id = "
            "%2.Enr INNER JOIN OD ON ACTIVITES.ACTIVITE_matricule = OD.OD_matricule "
            "WHERE ACTIVITES.Enr = ?")
            .arg(productColumns, product),
        {enr});
    if (!q.next() || q.value(5).toLongLong() != 0 || q.value(1).toString().trimmed().isEmpty())
        return std::nullopt;
    LetterSource s;
    s.enr = enr;
    s.member = q.value(0).toString();
    s.payee = q.value(1).toString();
    s.place = q.value(2).toString();
    s.body = q.value(3).toString();
    s.amount = q.money(4);
    s.product = q.value(6).toString();
    s.chargeAccount = q.value(7).toString();
    s.chargeLabel = q.value(8).toString();
    s.bodyAccount = q.value(9).toString();
    s.bodyLabel = q.value(10).toString();
    s.analytic = q.value(11).toString();
    s.title = titleOf(q.value(12));
    s.firstNames = q.value(13).toString();
    s.name = q.value(14).toString();
    s.address = q.value(15).toString();
    s.postcode = q.value(16).toString();
    s.town = q.value(17).toString();
    return s;
}

QString selectedParticipants(data::Connection& conn, qint64 enr) {
    data::Query q = conn.query(
        QStringLiteral("SELECT PARTICIPANT_prenoms, PARTICIPANT_nom FROM ACTIVITES_participants "
                       "WHERE PARTICIPANT_id = ? AND PARTICIPANT_selection <> 0 "
                       "ORDER BY PARTICIPANT_ligne"),
        {enr});
    QStringList names;
    while (q.next()) names << q.value(0).toString() + u' ' + q.value(1).toString();
    return names.join(QStringLiteral(" - "));
}

QString bodyAddress(data::Connection& conn, const QString& body) {
    if (body.isEmpty())
        return {};
    return conn
        .scalar(QStringLiteral("SELECT ORGANISME_adresse FROM ORGANISMES WHERE "
                               "ORGANISME_libelle = ? ORDER BY Enr"),
                {body})
        .toString();
}

QHash<QString, QString> letterFields(data::Connection& conn, const ReportDefinition& report,
                                     ChequeLetterKind kind, const LetterSource& s,
                                     const output::ChequeAmount& amount, const QString& number,
                                     const QString& dateText) {
    const bool female =
        s.title == QLatin1String("Madame") || s.title == QLatin1String("Mademoiselle");
    const QString fullName = s.title + u' ' + s.firstNames + u' ' + s.name;
    QHash<QString, QString> f;
    f.insert(QString::fromUtf8("FldActivité"), s.product);
    f.insert(QString::fromUtf8("FldCherSalarié"),
             female ? QString::fromUtf8("Chère salariée,") : QString::fromUtf8("Cher salarié,"));
    f.insert(QString::fromUtf8("FldCherSalarié2"),
             female ? QString::fromUtf8("chère salariée") : QString::fromUtf8("cher salarié"));
    f.insert(QStringLiteral("FldCheque"), number);
    for (const char* date : {"FldDate", "FldDate2", "FldChequeDate"})
        f.insert(QString::fromLatin1(date), dateText);
    f.insert(QStringLiteral("FldODNomPrenoms"), fullName);
    f.insert(QStringLiteral("FldODAdresse"),
             s.address + u'\n' + s.postcode + u' ' + s.town.toUpper());
    f.insert(QStringLiteral("FldChequeBeneficiaire"), s.payee);
    f.insert(QStringLiteral("FldChequeBeneficiaire2"), s.payee);
    f.insert(QStringLiteral("FldLibelle"), s.place);
    f.insert(QStringLiteral("FldMontant"),
             amount.amount.toString(Money::Format::Standard) + QStringLiteral(" Euros"));
    f.insert(QStringLiteral("FldChequeMontant"), QStringLiteral("**********") + amount.figures);
    f.insert(QStringLiteral("FldChequeMontantLettres"), amount.words);
    if (report.hasField(QStringLiteral("FldOrganisme"))) {
        f.insert(QStringLiteral("FldOrganisme"), s.body);
        f.insert(QStringLiteral("FldOrganismeAdresse"), bodyAddress(conn, s.body));
    }
    f.insert(QStringLiteral("FldBeneficiaire"),
             kind == ChequeLetterKind::Refund ? selectedParticipants(conn, s.enr) : fullName);
    return f;
}

// Posts one refund; throws PostingRefused or DbError when it cannot be.
void postRefund(accounting::Ledger& ledger, ChequeLetterKind kind, const ChequeLetterRun& run,
                const LetterSource& s, Money amount, const QString& piece) {
    QString label = QStringLiteral("Chq ") + s.firstNames + u' ' + s.name +
                    QStringLiteral(" - Rembt. ") + s.product;
    if (kind == ChequeLetterKind::MultiActivity) {
        accounting::PostMultiActivityRefund(ledger, s.enr, run.date(), run.mode, s.member, amount,
                                            label, piece);
        return;
    }
    accounting::PaymentBatch::Registration r;
    r.enr = s.enr;
    r.account = s.chargeAccount;
    r.accountLabel = s.chargeLabel;
    r.member = s.member;
    r.bodyAccount = s.bodyAccount;
    r.bodyLabel = s.bodyLabel;
    r.amount = amount;
    r.label = label;
    r.analytic = s.analytic;
    accounting::PostChequeLetterRefund(ledger, run.mode, run.date(), r, piece);
}

QString copyPrinterName(data::Connection& conn, LetterPrinter* printer) {
    if (!printer)
        return {};
    const QString name =
        conn.scalar(QStringLiteral("SELECT LC_CopyPrinter FROM LICENCE ORDER BY Enr"))
            .toString()
            .trimmed();
    return !name.isEmpty() && printer->printerNames().contains(name) ? name : QString();
}

void tell(core::MessageService& messages, const QString& text) {
    messages.timedMsgBox(text, MsgKind::Ok, MsgAnswer::Ok, kTitle, 30);
}

}  // namespace

ChequeLetterOutcome PrintChequeLetters(ChequeLetterContext& context, ChequeLetterKind kind,
                                       const ChequeLetterRun& run, const QList<qint64>& selected) {
    ChequeLetterOutcome out;
    if (!run.isComplete())
        return out;
    data::Connection& conn = context.conn;
    out.status = ChequeLetterOutcome::Status::Refused;

    QString error;
    const std::optional<ReportDefinition> report =
        loadReport(reportLayoutPath(context.dataFolder), kReportName, &error);
    if (!report) {
        tell(context.messages, error);
        return out;
    }

    QList<LetterSource> sources;
    for (qint64 key : selected)
        if (key != 0)
            if (std::optional<LetterSource> s = readSource(conn, kind, key))
                sources.append(*s);
    if (sources.isEmpty())
        return out;

    // Every number the run may use must fit the numbering's column, padding included.
    const int width = int(run.numberText.size());
    const qint64 highest = run.firstNumber() + sources.size() - 1;
    if (chequeNumberText(highest, width).size() > kNumberWidth) {
        tell(context.messages,
             QString::fromUtf8("Le numéro de chèque %1 dépasse les %2 caractères de la "
                               "numérotation : aucune lettre chèque n'est éditée.")
                 .arg(chequeNumberText(highest, width))
                 .arg(kNumberWidth));
        return out;
    }

    const QString copyPrinter = copyPrinterName(conn, context.printer);
    auto letters = std::make_shared<output::Document>();
    letters->name = kTitle;
    letters->page = report->page;
    letters->frame.enabled = false;

    LedgerAccess access(conn, context.clock.now());
    data::Transaction transaction = conn.transaction();
    qint64 counter = run.firstNumber() - 1;
    for (const LetterSource& s : sources) {
        const QString who = QStringLiteral("%1 %2 (%3)").arg(s.firstNames, s.name, s.member);
        const output::ChequeAmount amount = output::chequeAmount(s.amount);
        if (!amount.ok()) {
            out.failures << who + QStringLiteral(" : ") + amount.error;
            continue;
        }
        const QString number = chequeNumberText(counter + 1, width);
        data::Transaction posting = conn.transaction();
        try {
            postRefund(access.ledger(), kind, run, s, amount.amount, number);
            posting.commit();
        } catch (const accounting::PostingRefused& e) {
            posting.rollback();
            out.failures << who + QStringLiteral(" : ") +
                                (e.message().isEmpty()
                                     ? QString::fromUtf8("le remboursement ne "
                                                         "peut être comptabilisé.")
                                     : e.message());
            continue;
        } catch (const data::DbError& e) {
            posting.rollback();
            out.failures << who + QStringLiteral(" : ") + e.message();
            continue;
        }
        ++counter;
        out.lastNumber = number;
        if (out.printed > 0)
            letters->add(output::PageBreak{});
        letters->add(renderReport(
            *report, letterFields(conn, *report, kind, s, amount, number, run.dateText)));
        ++out.printed;
    }

    QString failureText;
    if (!out.failures.isEmpty())
        failureText = QString::fromUtf8(
                          "Les remboursements suivants n'ont pas pu être "
                          "comptabilisés ; leur lettre chèque n'est pas éditée :\n\n") +
                      out.failures.join(u'\n');

    if (out.printed == 0) {
        transaction.rollback();
        if (!failureText.isEmpty())
            tell(context.messages, failureText);
        return out;
    }
    rules::saveChequeLetterNumber(conn, run.bank, run.mode, out.lastNumber, run.dateText);
    out.letters = letters;

    // The letters are in the preview while the question waits; nothing is printed before it.
    const core::MsgResult answer = context.messages.ask(
        {QStringLiteral("Voulez-vous enregistrer votre saisie ?"), QStringLiteral("Confirmation"),
         MsgKind::YesNo, MsgAnswer::No, 30, true});
    if (answer.answer == MsgAnswer::Yes) {
        transaction.commit();
        out.status = ChequeLetterOutcome::Status::Committed;
    } else {
        transaction.rollback();
        out.status = ChequeLetterOutcome::Status::RolledBack;
        out.letters.reset();
        out.lastNumber.clear();
    }
    if (!failureText.isEmpty())
        tell(context.messages, failureText);
    if (out.status == ChequeLetterOutcome::Status::Committed && !copyPrinter.isEmpty()) {
        QString printError;
        out.copyPrinted = context.printer->print(*out.letters, copyPrinter, &printError);
        if (!out.copyPrinted && !printError.isEmpty())
            tell(context.messages, printError);
    }
    return out;
}

}  // namespace qm::payments
