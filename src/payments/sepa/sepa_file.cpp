#include "payments/sepa/sepa_file.h"

#include "rules/bank_details.h"

namespace qm::payments::sepa {

namespace {
QString withSuffix(const QString& root, const QString& suffix) {
    return epcIdentifier(root, kMaxIdentifier - int(suffix.size())) + suffix;
}
}  // namespace

QString accountProblem(const SepaAccount& account) {
    if (epcText(account.name, kMaxName).isEmpty()) {
        return QStringLiteral("nom du titulaire du compte absent");
    }
    const QString iban = compactUpper(account.iban);
    if (iban.isEmpty()) {
        return QStringLiteral("IBAN absent");
    }
    if (iban.size() > 34 || !rules::isIbanValid(iban)) {
        return QStringLiteral("IBAN erroné");
    }
    const QString bic = compactUpper(account.bic);
    if (bic.isEmpty()) {
        return QStringLiteral("BIC absent");
    }
    if (!rules::isBicValid(bic) || !isSchemaBic(bic)) {
        return QStringLiteral("BIC erroné");
    }
    return QString();
}

void SepaFile::takeHeader(const SepaHeader& header, const SepaTotals& total) {
    header_ = header;
    header_.reference = epcIdentifier(header.reference, kMaxIdentifier);
    if (header_.reference.isEmpty()) {
        throw SepaError(
            QStringLiteral("La référence du lot est vide ou ne contient aucun "
                           "caractère accepté par la banque."));
    }
    header_.label = epcIdentifier(header.label, kMaxIdentifier);
    labelText_ = epcText(header.label, kMaxRemittance);
    if (header_.label.isEmpty()) {
        header_.label = header_.reference;
        labelText_ = header_.reference;
    }
    if (!header.date.isValid()) {
        throw SepaError(QStringLiteral("La date d'échéance du lot n'est pas une date."));
    }
    if (!header.created.isValid()) {
        throw SepaError(QStringLiteral("La date de création du fichier manque."));
    }
    const QString problem = accountProblem(header.sender);
    if (!problem.isEmpty()) {
        throw SepaError(QStringLiteral("Compte de l'émetteur : %1.").arg(problem));
    }
    header_.sender = {epcText(header.sender.name, kMaxName), compactUpper(header.sender.iban),
                      compactUpper(header.sender.bic)};
    if (total.count <= 0) {
        throw SepaError(
            QStringLiteral("Aucune opération à transmettre : le fichier n'est pas "
                           "créé."));
    }
    announced_ = total;
}

SepaAccount SepaFile::checkedAccount(const SepaAccount& account, const QString& who) const {
    const QString problem = accountProblem(account);
    if (!problem.isEmpty()) {
        throw SepaError(QStringLiteral("%1 : %2.").arg(who, problem));
    }
    return {epcText(account.name, kMaxName), compactUpper(account.iban), compactUpper(account.bic)};
}

void SepaFile::checkAmount(core::Money amount, const QString& who) const {
    if (!isFileAmount(amount)) {
        throw SepaError(QStringLiteral("%1 : le montant %2 n'est pas transmissible (de 0,01 à "
                                       "999 999 999,99 €, au centime).")
                            .arg(who, amount.toString(core::Money::Format::Currency)));
    }
}

QString SepaFile::nextInstructionId() {
    ++sequence_;
    return withSuffix(header_.reference, QStringLiteral("-%1").arg(sequence_));
}

QString SepaFile::endToEndId() const {
    return withSuffix(header_.label, QStringLiteral("-%1").arg(sequence_));
}

QString SepaFile::blockId(const QString& suffix) const {
    return withSuffix(header_.reference, suffix);
}

QString SepaFile::creationText() const {
    return header_.created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString SepaFile::dateText() const {
    return header_.date.toString(QStringLiteral("yyyy-MM-dd"));
}

void SepaFile::checkWritten(const SepaTotals& announced, const SepaTotals& written,
                            const QString& what) const {
    if (announced != written) {
        throw SepaError(QStringLiteral("%1 : %2 opération(s) pour %3 annoncées, %4 pour %5 "
                                       "écrites.")
                            .arg(what)
                            .arg(announced.count)
                            .arg(amountText(announced.sum))
                            .arg(written.count)
                            .arg(amountText(written.sum)));
    }
}

void SepaFile::checkDevice() const {
    if (!lines_.ok()) {
        throw SepaError(
            QStringLiteral("Le fichier SEPA n'a pas pu être écrit (disque plein ou "
                           "fichier inaccessible)."));
    }
}

void SepaFile::writeGroupHeader(const SepaTotals& total) {
    auto& w = lines_;
    w.open("GrpHdr");
    w.leaf("MsgId", header_.reference);
    w.leaf("CreDtTm", creationText());
    w.leaf("NbOfTxs", QString::number(total.count));
    w.leaf("CtrlSum", amountText(total.sum));
    w.open("InitgPty");
    w.leaf("Nm", header_.sender.name);
    w.close("InitgPty");
    w.close("GrpHdr");
}

void SepaFile::writeOwnSide(const char* party, const char* account, const char* agent,
                            const SepaAccount& values) {
    auto& w = lines_;
    w.open(party);
    w.leaf("Nm", values.name);
    w.close(party);
    w.open(account);
    w.open("Id");
    w.leaf("IBAN", values.iban);
    w.close("Id");
    w.close(account);
    w.open(agent);
    w.open("FinInstnId");
    w.leaf("BIC", values.bic);
    w.close("FinInstnId");
    w.close(agent);
}

void SepaFile::writeOtherSide(const char* agent, const char* party, const char* account,
                              const SepaAccount& values) {
    auto& w = lines_;
    w.open(agent);
    w.open("FinInstnId");
    w.leaf("BIC", values.bic);
    w.close("FinInstnId");
    w.close(agent);
    w.open(party);
    w.leaf("Nm", values.name);
    w.close(party);
    w.open(account);
    w.open("Id");
    w.leaf("IBAN", values.iban);
    w.close("Id");
    w.close(account);
}

}  // namespace qm::payments::sepa
