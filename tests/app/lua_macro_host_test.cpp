#include "app/lua_macro_host.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/money.h"

using namespace qm::app;
using qm::core::MacroResult;
using qm::core::Money;

namespace {

const char* const kProject = R"lua(
Fonctions = {}
Formules = {}

function Fonctions.isCoefCE(montant, taux)
  return montant * taux
end

-- Writes the remaining participation into its second argument.
function Fonctions.onSoldePrestations(matricule, reste, dateDebut)
  Args[2] = 150.25
  Args[3] = "2024-09-01"
  return matricule .. "!"
end

function Fonctions.Echoue(a)
  Args[1] = "changé"
  error("règle impossible")
end

function Fonctions.Boucle()
  while true do end
end

function Fonctions.BoucleProtegee()
  while true do pcall(function() while true do end end) end
end

function Fonctions.Gourmande()
  local t = {}
  for i = 1, 1e8 do t[i] = string.rep("x", 1000) .. i end
end

-- A name with an accent is written as a key.
Formules["isRevenuCorrigé"] = function(revenu)
  return revenu > 1000
end

function Personnel.onAssistant()
  return Application.Name .. " / " .. Application.Parent.Application.Name
end

local compteur = 0
function Fonctions.Compte()
  compteur = compteur + 1
  return compteur
end
)lua";

LuaMacroHost::Options quick() {
    LuaMacroHost::Options o;
    o.instructionLimit = 2'000'000;
    o.memoryLimit = 16u * 1024u * 1024u;
    return o;
}

class MacroHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(host.loadSource(QString::fromUtf8(kProject), &error)) << qPrintable(error);
    }
    LuaMacroHost host{quick()};
};

}  // namespace

TEST_F(MacroHostTest, CallsByModuleAndNameWithoutCase) {
    QVariantList args{200, 0.5};
    MacroResult r = host.run(QStringLiteral("Fonctions"), QStringLiteral("isCoefCE"), args);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_DOUBLE_EQ(r.value.toDouble(), 100.0);

    args = {2000};
    r = host.run(QStringLiteral("formules"), QStringLiteral("ISREVENUCORRIGÉ"), args);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.value, QVariant(true));

    QVariantList none;
    r = host.run(QStringLiteral("Personnel"), QStringLiteral("onAssistant"), none);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.value.toString(), QStringLiteral("Quilmera / Quilmera"));

    r = host.run(QStringLiteral("Fonctions"), QStringLiteral("Inconnue"), none);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("Procédure introuvable : Fonctions.Inconnue"));

    // The project keeps its state between calls, as module variables did.
    host.run(QStringLiteral("Fonctions"), QStringLiteral("Compte"), none);
    EXPECT_EQ(host.run(QStringLiteral("Fonctions"), QStringLiteral("Compte"), none).value,
              QVariant(qlonglong(2)));
}

TEST_F(MacroHostTest, ArgumentsComeBackInTheirTypesOnlyOnSuccess) {
    QVariantList args{QStringLiteral("A123"), QVariant::fromValue(Money::fromUnits(10)),
                      QDate(2024, 1, 1)};
    const MacroResult r =
        host.run(QStringLiteral("Fonctions"), QStringLiteral("onSoldePrestations"), args);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.value.toString(), QStringLiteral("A123!"));
    EXPECT_EQ(args[0].toString(), QStringLiteral("A123"));
    ASSERT_EQ(args[1].metaType(), QMetaType::fromType<Money>());
    EXPECT_EQ(args[1].value<Money>(), Money::parse(QStringLiteral("150,25")));
    EXPECT_EQ(args[2], QVariant(QDate(2024, 9, 1)));

    QVariantList kept{QStringLiteral("avant")};
    const MacroResult failed =
        host.run(QStringLiteral("Fonctions"), QStringLiteral("Echoue"), kept);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("règle impossible")))
        << qPrintable(failed.error);
    EXPECT_EQ(kept, QVariantList({QStringLiteral("avant")}));
}

TEST_F(MacroHostTest, RunawayMacrosAreStopped) {
    for (const char* name : {"Boucle", "BoucleProtegee", "Gourmande"}) {
        SCOPED_TRACE(name);
        QVariantList args{QStringLiteral("inchangé")};
        QElapsedTimer timer;
        timer.start();
        const MacroResult r = host.run(QStringLiteral("Fonctions"), QString::fromUtf8(name), args);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_LT(timer.elapsed(), 20000);
        EXPECT_EQ(args, QVariantList({QStringLiteral("inchangé")}));
    }
    // The host is still usable afterwards.
    QVariantList args{2, 3};
    EXPECT_TRUE(host.run(QStringLiteral("Fonctions"), QStringLiteral("isCoefCE"), args).ok);
}

TEST(MacroSandbox, RefusesFilesProcessesAndCompiledCode) {
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victime.txt"));
    const QString probes = QStringLiteral(R"lua(
Fonctions = {}
function Fonctions.Io() return io.open(%1, "w") end
function Fonctions.Execute() return os.execute("touch " .. %1) end
function Fonctions.Remove() return os.remove(%1) end
function Fonctions.Require() return require("io") end
function Fonctions.Dofile() return dofile(%1) end
function Fonctions.Loadfile() return loadfile(%1) end
function Fonctions.Bytecode() return load(string.dump(function() return 1 end)) end
function Fonctions.BinaryChunk() return load("\27Lua", "x", "b")() end
function Fonctions.Debug() return debug.getinfo(1) end
function Fonctions.Package() return package.loadlib("libc.so.6", "system") end
function Fonctions.Getenv() return os.getenv("HOME") end
function Fonctions.Metatable() return getmetatable(Application) end
function Fonctions.SetName() Application.Name = "autre" end
function Fonctions.TextLoad() return load("return 40 + 2")() end
function Fonctions.Date() return os.date("!%Y", 0) end
)lua")
                               .arg(QStringLiteral("\"%1\"").arg(victim));
    QFile keep(victim);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("gardé");
    keep.close();

    LuaMacroHost host(quick());
    QString error;
    ASSERT_TRUE(host.loadSource(probes, &error)) << qPrintable(error);
    for (const char* name : {"Io", "Execute", "Remove", "Require", "Dofile", "Loadfile", "Bytecode",
                             "BinaryChunk", "Debug", "Package", "Getenv", "SetName"}) {
        SCOPED_TRACE(name);
        QVariantList none;
        EXPECT_FALSE(host.run(QStringLiteral("Fonctions"), QString::fromUtf8(name), none).ok);
    }
    QVariantList none;
    EXPECT_EQ(host.run(QStringLiteral("Fonctions"), QStringLiteral("Metatable"), none).value,
              QVariant(QStringLiteral("Application")));
    EXPECT_EQ(host.run(QStringLiteral("Fonctions"), QStringLiteral("TextLoad"), none).value,
              QVariant(qlonglong(42)));
    EXPECT_EQ(host.run(QStringLiteral("Fonctions"), QStringLiteral("Date"), none).value,
              QVariant(QStringLiteral("1970")));
    ASSERT_TRUE(QFile::exists(victim));
    QFile check(victim);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("gardé"));
}

TEST(MacroProject, FileListingSyntaxAndSave) {
    QTemporaryDir dir;
    qm::data::DataTarget target = qm::data::DataTarget::from(dir.path(), QStringLiteral("Comite"));
    const QString path = LuaMacroHost::projectPath(target);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("Comite.lua")));

    LuaMacroHost host(quick());
    QString error;
    EXPECT_TRUE(host.open(path, &error));  // no file yet: an empty project
    EXPECT_TRUE(host.procedures().isEmpty());

    ASSERT_TRUE(host.save(QString::fromUtf8(kProject), &error)) << qPrintable(error);
    LuaMacroHost reopened(quick());
    ASSERT_TRUE(reopened.open(path, &error)) << qPrintable(error);
    QStringList listed;
    for (const MacroProcedure& p : reopened.procedures()) listed << p.module + '.' + p.name;
    EXPECT_EQ(listed, QStringList({"Fonctions.Boucle", "Fonctions.BoucleProtegee",
                                   "Fonctions.Compte", "Fonctions.Echoue", "Fonctions.Gourmande",
                                   "Fonctions.isCoefCE", "Fonctions.onSoldePrestations",
                                   "Formules.isRevenuCorrigé", "Personnel.onAssistant"}));

    const SyntaxCheck good = LuaMacroHost::checkSyntax(QStringLiteral("x = 1\n"));
    EXPECT_TRUE(good.ok);
    const SyntaxCheck bad =
        LuaMacroHost::checkSyntax(QStringLiteral("Fonctions = {}\n\nx = = 1\n"));
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.line, 3);
    EXPECT_FALSE(bad.message.isEmpty());

    // A project that fails to open: the cause is told and the host starts empty.
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("Fonctions = {}\nerror('cassé')\n");
    broken.close();
    LuaMacroHost failing(quick());
    EXPECT_FALSE(failing.open(path, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Erreur pendant l'ouverture du projet : ")))
        << qPrintable(error);
    EXPECT_TRUE(failing.procedures().isEmpty());
    EXPECT_EQ(failing.source(), QStringLiteral("Fonctions = {}\nerror('cassé')\n"));
}
