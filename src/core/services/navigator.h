#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace qm::core {

// The hosted windows as lower layers see them: which forms are open, the value of an item on an
// open form, and opening a form by its navigator id (0–3999 "Gestion", 4000–4999
// "Paramétrage", 5000–5999 "Tables", 6000–7999 "Compta").
class Navigator {
public:
    virtual ~Navigator() = default;
    virtual bool isFormOpen(const QString& name) = 0;
    // The item's value; invalid when the form is not open or has no such item.
    virtual QVariant formValue(const QString& form, const QString& itemKey) = 0;
    virtual void selectNavigatorItem(int id) = 0;
};

// Navigator for tests: forms and item values set by hand, form names and item keys compared
// without case; selected ids recorded.
class FakeNavigator : public Navigator {
public:
    void openForm(const QString& name);
    void closeForm(const QString& name);
    // Opens the form when it is not.
    void setFormValue(const QString& form, const QString& itemKey, const QVariant& value);

    bool isFormOpen(const QString& name) override;
    QVariant formValue(const QString& form, const QString& itemKey) override;
    void selectNavigatorItem(int id) override { selected_.push_back(id); }

    const std::vector<int>& selectedItems() const { return selected_; }

private:
    QHash<QString, QHash<QString, QVariant>> forms_;
    std::vector<int> selected_;
};

}  // namespace qm::core
