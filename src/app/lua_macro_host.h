#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>

#include "core/services/macro_runner.h"
#include "data/data_target.h"

struct lua_State;

namespace qm::app {

// The modules of a macro project, in the order the "Macros" dialog lists them.
const QStringList& macroModules();

struct MacroProcedure {
    QString module;
    QString name;
};

// A message of the Lua engine ("Quilmera.lua:3: attempt to call a nil value (global 'f')") as
// the user reads it: the line, and the message in French ("appel d'une valeur nil (variable
// globale « f »)"). A message the translation does not know keeps its words; line 0 when the
// message names none.
struct MacroError {
    int line = 0;
    QString message;

    // "Ligne 3 : …", or the message alone without a line.
    QString text() const;
};
MacroError frenchMacroError(const QString& luaMessage);

struct SyntaxCheck {
    bool ok = true;
    int line = 0;  // of the first error
    QString message;
};

// Host of the user's macro project: one Lua 5.4 file, "<data folder>/<base>.lua", whose modules
// "Fonctions", "Formules" and "Personnel" are tables of functions.
//
// A procedure receives its arguments as values; it changes the caller's variables by assigning
// Args[i] (Args holds the arguments from 1), and these changes come back only when the call
// succeeds. The macros run in a sandbox: no io, no os.execute and no other process or file
// access, no require or package, no dofile or loadfile, load accepts text only; and an
// instruction budget and a memory cap stop a runaway macro with an error. The object model of
// the program is the global Application (Application, Name, Parent; Clear, Text, BackColor and
// ForeColor are accepted and do nothing).
class LuaMacroHost : public core::MacroRunner {
public:
    struct Options {
        // Virtual-machine instructions a call (or the loading of the project) may run.
        qint64 instructionLimit = 200'000'000;
        // Memory the project may use, in bytes.
        std::size_t memoryLimit = 64u * 1024u * 1024u;
        // What Application.Name gives.
        QString programTitle = QStringLiteral("Quilmera");
    };

    LuaMacroHost();
    explicit LuaMacroHost(Options options);
    ~LuaMacroHost() override;
    LuaMacroHost(const LuaMacroHost&) = delete;
    LuaMacroHost& operator=(const LuaMacroHost&) = delete;

    // The project file of a data target; a server target keeps it in the user's data folder.
    static QString projectPath(const data::DataTarget& target);

    // Opens the project file. A missing file gives an empty project (true). A file that cannot be
    // read or run leaves an empty project and answers false with "Erreur pendant l'ouverture du
    // projet : " and the cause; the path is kept, so that the editor shows the text to mend.
    bool open(const QString& path, QString* error = nullptr);
    // Replaces the project by this text (not written to a file).
    bool loadSource(const QString& source, QString* error = nullptr);
    // Writes the text to the project file (atomically) and runs it as the new project.
    bool save(const QString& source, QString* error = nullptr);

    QString path() const { return path_; }
    QString source() const { return source_; }

    // Checks the text without running it; the line of the first error.
    static SyntaxCheck checkSyntax(const QString& source);
    // The procedures of the three modules, for the "Macros" dialog: module order, then names.
    QList<MacroProcedure> procedures() const;

    // core::MacroRunner. Module and procedure names are matched without case.
    core::MacroResult run(const QString& module, const QString& procedure,
                          QVariantList& args) override;

    // What the macros printed since the project was loaded.
    const QStringList& output() const { return output_; }

    // Used by the Lua callbacks.
    struct Runtime;

private:
    bool reset(QString* error);
    bool runChunk(const QString& source, QString* error);

    Options options_;
    QString path_;
    QString source_;
    QStringList output_;
    Runtime* runtime_ = nullptr;
    lua_State* L_ = nullptr;
};

}  // namespace qm::app
