#pragma once

#include <QString>
#include <QVariant>

namespace qm::data {

// Where a field's value comes from and goes to, as the field operations see it: a key (the column
// it holds), a value and a check state. The headless panel model implements it; writes through
// this interface are the program's, never the user's.
class FieldSource {
public:
    virtual ~FieldSource() = default;

    virtual QString key() const = 0;

    virtual QVariant value() const = 0;
    virtual void setValue(const QVariant& value) = 0;
    // The value as the source shows it, for the fields that are written from text.
    virtual QString text() const { return value().toString(); }
    virtual void setText(const QString& text) { setValue(text); }

    virtual bool isChecked() const = 0;
    virtual void setChecked(bool checked) = 0;
};

// A free-standing source: for tests and for callers that move a value without a panel.
class MemoryFieldSource : public FieldSource {
public:
    explicit MemoryFieldSource(QString key = {}, QVariant value = {}, bool checked = false)
        : key_(std::move(key)), value_(std::move(value)), checked_(checked) {}

    QString key() const override { return key_; }
    QVariant value() const override { return value_; }
    void setValue(const QVariant& value) override {
        value_ = value;
        ++writes_;
    }
    bool isChecked() const override { return checked_; }
    void setChecked(bool checked) override {
        checked_ = checked;
        ++writes_;
    }
    // How many times the program wrote the source: tells "left as it was" from "rewritten the
    // same".
    int writes() const { return writes_; }

private:
    QString key_;
    QVariant value_;
    bool checked_ = false;
    int writes_ = 0;
};

}  // namespace qm::data
