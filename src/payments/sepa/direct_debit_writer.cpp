#include "payments/sepa/direct_debit_writer.h"

#include "rules/bank_details.h"

namespace qm::payments::sepa {

QString SepaDirectDebitWriter::checkedMandate(const QString& mandate, const QString& who) {
    const QString id = mandate.trimmed();
    if (id.isEmpty()) {
        throw SepaError(QStringLiteral("%1 : référence de mandat absente.").arg(who));
    }
    if (!isEpcIdentifier(id)) {
        throw SepaError(QStringLiteral("%1 : la référence de mandat « %2 » n'est pas "
                                       "transmissible (35 caractères au plus, sans accent ni "
                                       "« // », ni « / » au début ou à la fin).")
                            .arg(who, id));
    }
    return id;
}

void SepaDirectDebitWriter::begin(const SepaHeader& header, const QString& creditorId,
                                  const SepaTotals& recurrent, const SepaTotals& first) {
    creditorId_ = compactUpper(creditorId);
    if (creditorId_.isEmpty() || !rules::isCreditorIdValid(creditorId_)) {
        throw SepaError(QStringLiteral("L'identifiant créancier SEPA (ICS) « %1 » est erroné.")
                            .arg(creditorId.trimmed()));
    }
    const SepaTotals total{recurrent.count + first.count, recurrent.sum + first.sum};
    takeHeader(header, total);
    recurrent_ = recurrent;
    first_ = first;
    auto& w = lines_;
    w.raw(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" ?>)"));
    w.raw(QStringLiteral(R"(<Document xmlns="urn:iso:std:iso:20022:tech:xsd:pain.008.001.02" )"
                         R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
                         R"(xsi:schemaLocation="urn:iso:std:iso:20022:tech:xsd:pain.008.001.02 )"
                         R"(pain.008.001.02.xsd" >)"));
    w.open("CstmrDrctDbtInitn");
    writeGroupHeader(total);
    checkDevice();
}

void SepaDirectDebitWriter::openBlock(SequenceType sequence) {
    const bool recurrent = sequence == SequenceType::Recurrent;
    const SepaTotals& totals = recurrent ? recurrent_ : first_;
    auto& w = lines_;
    w.open("PmtInf");
    w.leaf("PmtInfId", blockId(recurrent ? QStringLiteral("-R") : QStringLiteral("-F")));
    w.leaf("PmtMtd", QStringLiteral("DD"));
    w.leaf("BtchBookg", QStringLiteral("false"));
    w.leaf("NbOfTxs", QString::number(totals.count));
    w.leaf("CtrlSum", amountText(totals.sum));
    w.open("PmtTpInf");
    w.open("SvcLvl");
    w.leaf("Cd", QStringLiteral("SEPA"));
    w.close("SvcLvl");
    w.open("LclInstrm");
    w.leaf("Cd", QStringLiteral("CORE"));
    w.close("LclInstrm");
    w.leaf("SeqTp", recurrent ? QStringLiteral("RCUR") : QStringLiteral("FRST"));
    w.close("PmtTpInf");
    w.leaf("ReqdColltnDt", dateText());
    writeOwnSide("Cdtr", "CdtrAcct", "CdtrAgt", header_.sender);
    w.leaf("ChrgBr", QStringLiteral("SLEV"));
    w.open("CdtrSchmeId");
    w.open("Id");
    w.open("PrvtId");
    w.open("Othr");
    w.leaf("Id", creditorId_);
    w.open("SchmeNm");
    w.leaf("Prtry", QStringLiteral("SEPA"));
    w.close("SchmeNm");
    w.close("Othr");
    w.close("PrvtId");
    w.close("Id");
    w.close("CdtrSchmeId");
    block_ = int(sequence);
    writtenBlock_ = {};
}

void SepaDirectDebitWriter::closeBlock() {
    if (block_ < 0) {
        return;
    }
    const bool recurrent = block_ == int(SequenceType::Recurrent);
    checkWritten(recurrent ? recurrent_ : first_, writtenBlock_,
                 recurrent ? QStringLiteral("Prélèvements récurrents")
                           : QStringLiteral("Premiers prélèvements"));
    lines_.close("PmtInf");
    if (!recurrent) {
        firstDone_ = true;
    }
    block_ = -1;
}

void SepaDirectDebitWriter::add(const DirectDebit& debit) {
    const SepaAccount debtor = checkedAccount(debit.account, debit.who);
    checkAmount(debit.amount, debit.who);
    const QString mandate = checkedMandate(debit.mandate, debit.who);
    if (!debit.signedOn.isValid()) {
        throw SepaError(QStringLiteral("%1 : date de signature du mandat absente.").arg(debit.who));
    }
    if (block_ != int(debit.sequence)) {
        // Recurrent collections come first; a block is written once.
        if (firstDone_ || block_ == int(SequenceType::First)) {
            throw SepaError(QStringLiteral("%1 : prélèvement hors de son bloc.").arg(debit.who));
        }
        closeBlock();
        openBlock(debit.sequence);
    }
    auto& w = lines_;
    w.open("DrctDbtTxInf");
    w.open("PmtId");
    w.leaf("InstrId", nextInstructionId());
    w.leaf("EndToEndId", endToEndId());
    w.close("PmtId");
    w.leaf("InstdAmt", amountText(debit.amount), R"(Ccy="EUR")");
    w.open("DrctDbtTx");
    w.open("MndtRltdInf");
    w.leaf("MndtId", mandate);
    w.leaf("DtOfSgntr", debit.signedOn.toString(QStringLiteral("yyyy-MM-dd")));
    w.close("MndtRltdInf");
    w.close("DrctDbtTx");
    writeOtherSide("DbtrAgt", "Dbtr", "DbtrAcct", debtor);
    w.open("RmtInf");
    w.leaf("Ustrd", labelText_);
    w.close("RmtInf");
    w.close("DrctDbtTxInf");
    writtenBlock_.add(debit.amount);
    written_.add(debit.amount);
    checkDevice();
}

void SepaDirectDebitWriter::finish() {
    closeBlock();
    checkWritten(announced_, written_, QStringLiteral("Prélèvements"));
    lines_.close("CstmrDrctDbtInitn");
    lines_.close("Document");
    checkDevice();
}

}  // namespace qm::payments::sepa
