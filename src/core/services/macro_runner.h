#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

namespace qm::core {

struct MacroCall {
    QString module;
    QString procedure;
    QVariantList args;
};

struct MacroResult {
    bool ok = false;
    QVariant value;
    QString error;
};

// Runs a procedure of the user's macro project by module ("Fonctions", "Formules", "Personnel")
// and name. Arguments are passed by reference: the procedure's changes come back in `args`
// only when the call succeeds; a failed call leaves them as they were.
class MacroRunner {
public:
    virtual ~MacroRunner() = default;
    virtual MacroResult run(const QString& module, const QString& procedure,
                            QVariantList& args) = 0;
};

// Macro runner for tests: a handler per (module, procedure), names compared without case as
// the macro language does. Every call is recorded with the arguments it received.
class FakeMacroRunner : public MacroRunner {
public:
    // The handler may change its arguments; they reach the caller when the result is ok.
    using Handler = std::function<MacroResult(QVariantList& args)>;

    void on(const QString& module, const QString& procedure, Handler handler);
    // A procedure that returns this value.
    void returns(const QString& module, const QString& procedure, const QVariant& value);
    // A procedure that raises this error.
    void fails(const QString& module, const QString& procedure, const QString& error);

    MacroResult run(const QString& module, const QString& procedure, QVariantList& args) override;

    const std::vector<MacroCall>& calls() const { return calls_; }
    int callCount(const QString& module, const QString& procedure) const;

private:
    static QString keyOf(const QString& module, const QString& procedure);

    QHash<QString, Handler> handlers_;
    std::vector<MacroCall> calls_;
};

}  // namespace qm::core
