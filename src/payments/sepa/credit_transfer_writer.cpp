#include "payments/sepa/credit_transfer_writer.h"

namespace qm::payments::sepa {

void SepaCreditTransferWriter::begin(const SepaHeader& header, const SepaTotals& total) {
    takeHeader(header, total);
    auto& w = lines_;
    w.raw(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>)"));
    w.raw(QStringLiteral(R"(<Document xmlns="urn:iso:std:iso:20022:tech:xsd:pain.001.001.03">)"));
    w.open("CstmrCdtTrfInitn");
    writeGroupHeader(total);
    w.open("PmtInf");
    w.leaf("PmtInfId", header_.reference);
    w.leaf("PmtMtd", QStringLiteral("TRF"));
    w.leaf("BtchBookg", QStringLiteral("true"));
    w.leaf("NbOfTxs", QString::number(total.count));
    w.leaf("CtrlSum", amountText(total.sum));
    w.open("PmtTpInf");
    w.open("SvcLvl");
    w.leaf("Cd", QStringLiteral("SEPA"));
    w.close("SvcLvl");
    w.close("PmtTpInf");
    w.leaf("ReqdExctnDt", dateText());
    writeOwnSide("Dbtr", "DbtrAcct", "DbtrAgt", header_.sender);
    w.leaf("ChrgBr", QStringLiteral("SLEV"));
    checkDevice();
}

void SepaCreditTransferWriter::add(const CreditTransfer& transfer) {
    const SepaAccount payee = checkedAccount(transfer.account, transfer.who);
    checkAmount(transfer.amount, transfer.who);
    QString remittance = epcText(transfer.remittance, kMaxRemittance);
    if (remittance.isEmpty()) {
        remittance = labelText_;
    }
    auto& w = lines_;
    w.open("CdtTrfTxInf");
    w.open("PmtId");
    w.leaf("InstrId", nextInstructionId());
    w.leaf("EndToEndId", endToEndId());
    w.close("PmtId");
    w.open("Amt");
    w.leaf("InstdAmt", amountText(transfer.amount), R"(Ccy="EUR")");
    w.close("Amt");
    writeOtherSide("CdtrAgt", "Cdtr", "CdtrAcct", payee);
    w.open("RmtInf");
    w.leaf("Ustrd", remittance);
    w.close("RmtInf");
    w.close("CdtTrfTxInf");
    written_.add(transfer.amount);
    checkDevice();
}

void SepaCreditTransferWriter::finish() {
    checkWritten(announced_, written_, QStringLiteral("Virements"));
    lines_.close("PmtInf");
    lines_.close("CstmrCdtTrfInitn");
    lines_.close("Document");
    checkDevice();
}

}  // namespace qm::payments::sepa
