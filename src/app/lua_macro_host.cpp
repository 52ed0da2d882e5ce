#include "app/lua_macro_host.h"

#include <lua5.4/lua.hpp>

#include <strings.h>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTime>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/money.h"

namespace qm::app {

namespace {

constexpr int kHookStep = 1000;  // instructions between two looks at the budget
constexpr int kMaxDepth = 16;    // nesting of tables passed either way
constexpr qsizetype kMaxOutput = 1 << 20;

const char* const kStoppedMessage =
    "la macro a été arrêtée : elle dépasse le nombre d'instructions permis (boucle sans fin ?)";

}  // namespace

// What the Lua callbacks reach through the allocator's user data.
struct LuaMacroHost::Runtime {
    std::size_t used = 0;
    std::size_t memoryLimit = 0;
    bool unlimited = false;  // while the host itself builds or reads values
    qint64 instructions = 0;
    qint64 instructionLimit = 0;
    bool stopping = false;
    QStringList* output = nullptr;
    qsizetype outputSize = 0;
};

namespace {

using Runtime = LuaMacroHost::Runtime;

Runtime* runtimeOf(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<Runtime*>(ud);
}

void* capAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* rt = static_cast<Runtime*>(ud);
    const std::size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        rt->used -= old;
        return nullptr;
    }
    if (!rt->unlimited && nsize > old && rt->used + (nsize - old) > rt->memoryLimit)
        return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (p)
        rt->used = rt->used - old + nsize;
    return p;
}

// While the host pushes or reads values, a memory error would escape every protected call.
class Unlimited {
public:
    explicit Unlimited(Runtime* rt) : rt_(rt), was_(rt->unlimited) { rt_->unlimited = true; }
    ~Unlimited() { rt_->unlimited = was_; }

private:
    Runtime* rt_;
    bool was_;
};

void budgetHook(lua_State* L, lua_Debug*) {
    Runtime* rt = runtimeOf(L);
    if (!rt->stopping) {
        rt->instructions += lua_gethookcount(L);
        if (rt->instructions <= rt->instructionLimit)
            return;
        rt->stopping = true;
    }
    // From now on every instruction fails, so that a pcall inside the macro cannot go on looping.
    lua_sethook(L, budgetHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", kStoppedMessage);
}

void startBudget(lua_State* L, Runtime* rt) {
    rt->instructions = 0;
    rt->stopping = false;
    lua_sethook(L, budgetHook, LUA_MASKCOUNT, kHookStep);
}

void stopBudget(lua_State* L) {
    lua_sethook(L, nullptr, 0, 0);
}

int luaPrint(lua_State* L) {
    const int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            luaL_addchar(&b, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    std::size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    // No Lua call below: nothing can jump over the C++ objects.
    Runtime* rt = runtimeOf(L);
    if (rt->output && rt->outputSize < kMaxOutput) {
        rt->output->append(QString::fromUtf8(s, qsizetype(len)));
        rt->outputSize += qsizetype(len);
    }
    return 0;
}

// load() of text only, into the sandbox: a function reader or compiled code is refused.
int luaSafeLoad(lua_State* L) {
    std::size_t len = 0;
    const char* s = luaL_checklstring(L, 1, &len);
    const char* name = luaL_optstring(L, 2, "=(load)");
    const bool hasEnv = !lua_isnone(L, 4);
    const int status = luaL_loadbufferx(L, s, len, name, "t");
    if (status != LUA_OK) {
        luaL_pushfail(L);
        lua_insert(L, -2);
        return 2;
    }
    if (hasEnv) {
        lua_pushvalue(L, 4);
        if (!lua_setupvalue(L, -2, 1))
            lua_pop(L, 1);
    }
    return 1;
}

int luaNothing(lua_State*) {
    return 0;
}

bool nameIs(const char* key, const char* name) {
    return strcasecmp(key, name) == 0;
}

// The object model: reads of Application, Parent and Name; Clear, Text, BackColor, ForeColor
// accepted and without effect.
int applicationIndex(lua_State* L) {
    const char* key = lua_tostring(L, 2);
    if (!key) {
        lua_pushnil(L);
    } else if (nameIs(key, "Application") || nameIs(key, "Parent")) {
        lua_pushvalue(L, 1);
    } else if (nameIs(key, "Name")) {
        lua_pushvalue(L, lua_upvalueindex(1));
    } else if (nameIs(key, "Text")) {
        lua_pushliteral(L, "");
    } else if (nameIs(key, "BackColor") || nameIs(key, "ForeColor")) {
        lua_pushinteger(L, 0);
    } else if (nameIs(key, "Clear")) {
        lua_pushcfunction(L, luaNothing);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

int applicationNewIndex(lua_State* L) {
    const char* key = lua_tostring(L, 2);
    if (key && (nameIs(key, "Text") || nameIs(key, "BackColor") || nameIs(key, "ForeColor")))
        return 0;
    return luaL_error(L, "la propriété « %s » de Application ne peut pas être modifiée",
                      key ? key : "?");
}

void removeField(lua_State* L, int table, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, table, name);
}

// Opens the allowed libraries and takes out what reaches files, processes or compiled code.
void buildSandbox(lua_State* L, const QByteArray& title) {
    luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_UTF8LIBNAME, luaopen_utf8, 1);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_OSLIBNAME, luaopen_os, 1);
    const int os = lua_gettop(L);
    for (const char* name :
         {"execute", "exit", "getenv", "remove", "rename", "tmpname", "setlocale"})
        removeField(L, os, name);
    lua_pop(L, 1);

    lua_pushglobaltable(L);
    const int g = lua_gettop(L);
    for (const char* name : {"dofile", "loadfile", "require", "package", "io", "debug"})
        removeField(L, g, name);
    lua_pushcfunction(L, luaSafeLoad);
    lua_setfield(L, g, "load");
    lua_pushcfunction(L, luaPrint);
    lua_setfield(L, g, "print");
    lua_getfield(L, g, LUA_STRLIBNAME);
    removeField(L, lua_gettop(L), "dump");
    lua_pop(L, 1);

    for (const QString& module : macroModules()) {
        lua_newtable(L);
        lua_setfield(L, g, module.toUtf8().constData());
    }

    lua_newuserdatauv(L, 0, 0);
    lua_newtable(L);
    lua_pushlstring(L, title.constData(), std::size_t(title.size()));
    lua_pushcclosure(L, applicationIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, applicationNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushliteral(L, "Application");
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_setfield(L, g, "Application");
    lua_pop(L, 1);
}

// A table of the globals or of a module found by name, exact first, then without case; raw
// reads only, so that no metamethod of the project runs outside a protected call.
bool pushField(lua_State* L, int table, const QString& name, int type) {
    const QByteArray utf8 = name.toUtf8();
    lua_pushlstring(L, utf8.constData(), std::size_t(utf8.size()));
    lua_rawget(L, table);
    if (lua_type(L, -1) == type)
        return true;
    lua_pop(L, 1);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == type) {
            std::size_t len = 0;
            const char* key = lua_tolstring(L, -2, &len);
            if (QString::fromUtf8(key, qsizetype(len)).compare(name, Qt::CaseInsensitive) == 0) {
                lua_remove(L, -2);
                return true;
            }
        }
        lua_pop(L, 1);
    }
    return false;
}

void pushValue(lua_State* L, const QVariant& v, int depth = 0);

void pushList(lua_State* L, const QVariantList& list, int depth) {
    lua_createtable(L, int(list.size()), 0);
    for (qsizetype i = 0; i < list.size(); ++i) {
        pushValue(L, list.at(i), depth + 1);
        lua_rawseti(L, -2, lua_Integer(i + 1));
    }
}

void pushValue(lua_State* L, const QVariant& v, int depth) {
    if (!v.isValid() || v.isNull() || depth > kMaxDepth) {
        lua_pushnil(L);
        return;
    }
    if (v.metaType() == QMetaType::fromType<core::Money>()) {
        lua_pushnumber(L, v.value<core::Money>().toDouble());
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            lua_pushboolean(L, v.toBool());
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            lua_pushinteger(L, lua_Integer(v.toLongLong()));
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            lua_pushnumber(L, v.toDouble());
            return;
        case QMetaType::QDate:
            lua_pushstring(L, v.toDate().toString(Qt::ISODate).toUtf8().constData());
            return;
        case QMetaType::QDateTime:
            lua_pushstring(L, v.toDateTime()
                                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                  .toUtf8()
                                  .constData());
            return;
        case QMetaType::QTime:
            lua_pushstring(L, v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8().constData());
            return;
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            pushList(L, v.toList(), depth);
            return;
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            lua_createtable(L, 0, int(map.size()));
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                const QByteArray key = it.key().toUtf8();
                lua_pushlstring(L, key.constData(), std::size_t(key.size()));
                pushValue(L, it.value(), depth + 1);
                lua_rawset(L, -3);
            }
            return;
        }
        default:
            break;
    }
    if (v.canConvert<QString>()) {
        const QByteArray utf8 = v.toString().toUtf8();
        lua_pushlstring(L, utf8.constData(), std::size_t(utf8.size()));
        return;
    }
    lua_pushnil(L);
}

QVariant readValue(lua_State* L, int index, int depth = 0);

QVariant readTable(lua_State* L, int index, int depth) {
    index = lua_absindex(L, index);
    const lua_Unsigned n = lua_rawlen(L, index);
    lua_Unsigned count = 0;
    bool stringKeys = false;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        ++count;
        if (lua_type(L, -2) != LUA_TNUMBER)
            stringKeys = true;
        lua_pop(L, 1);
    }
    if (!stringKeys && count == n) {
        QVariantList list;
        for (lua_Unsigned i = 1; i <= n; ++i) {
            lua_rawgeti(L, index, lua_Integer(i));
            list << readValue(L, -1, depth + 1);
            lua_pop(L, 1);
        }
        return list;
    }
    QVariantMap map;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        QString key;
        if (lua_type(L, -2) == LUA_TSTRING) {
            std::size_t len = 0;
            const char* k = lua_tolstring(L, -2, &len);
            key = QString::fromUtf8(k, qsizetype(len));
        } else if (lua_type(L, -2) == LUA_TNUMBER) {
            key = lua_isinteger(L, -2) ? QString::number(lua_tointeger(L, -2))
                                       : QString::number(lua_tonumber(L, -2));
        }
        if (!key.isNull())
            map.insert(key, readValue(L, -1, depth + 1));
        lua_pop(L, 1);
    }
    return map;
}

QVariant readValue(lua_State* L, int index, int depth) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            return bool(lua_toboolean(L, index));
        case LUA_TNUMBER:
            if (lua_isinteger(L, index))
                return qlonglong(lua_tointeger(L, index));
            return double(lua_tonumber(L, index));
        case LUA_TSTRING: {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, index, &len);
            return QString::fromUtf8(s, qsizetype(len));
        }
        case LUA_TTABLE:
            return depth > kMaxDepth ? QVariant() : readTable(L, index, depth);
        default:
            return {};
    }
}

// A value the macro gave back to a caller's variable, in the variable's own type where it can.
QVariant convertBack(const QVariant& value, const QVariant& previous) {
    if (!value.isValid())
        return {};
    const bool number =
        value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
    if (previous.metaType() == QMetaType::fromType<core::Money>()) {
        if (number)
            return QVariant::fromValue(core::Money::fromDouble(value.toDouble()));
        if (value.typeId() == QMetaType::QString)
            if (const auto m = core::Money::tryParse(value.toString()))
                return QVariant::fromValue(*m);
        return value;
    }
    switch (previous.typeId()) {
        case QMetaType::Int:
            if (number && value.toDouble() == double(int(value.toDouble())))
                return int(value.toDouble());
            return value;
        case QMetaType::Double:
            return number ? QVariant(value.toDouble()) : value;
        case QMetaType::QDate:
            if (value.typeId() == QMetaType::QString) {
                const QDate d = QDate::fromString(value.toString(), Qt::ISODate);
                if (d.isValid())
                    return d;
            }
            return value;
        case QMetaType::QDateTime:
            if (value.typeId() == QMetaType::QString) {
                const QDateTime d =
                    QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                if (d.isValid())
                    return d;
            }
            return value;
        case QMetaType::QTime:
            if (value.typeId() == QMetaType::QString) {
                const QTime t = QTime::fromString(value.toString(), QStringLiteral("HH:mm:ss"));
                if (t.isValid())
                    return t;
            }
            return value;
        default:
            return value;
    }
}

// The engine's own message, as it raised it.
QString rawErrorText(lua_State* L) {
    if (lua_type(L, -1) == LUA_TSTRING) {
        std::size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        return QString::fromUtf8(s, qsizetype(len));
    }
    return QStringLiteral("erreur de la macro");
}

// What the user reads: in French, with the line.
QString errorText(lua_State* L) {
    return frenchMacroError(rawErrorText(L)).text();
}

// The words of the engine's messages, most specific first. %1… are the captured parts, passed
// through `word` when they name a type or a kind of variable.
struct Translation {
    QRegularExpression pattern;
    QString french;
};

QString word(const QString& english) {
    static const QHash<QString, QString> words = {
        {QStringLiteral("global"), QStringLiteral("variable globale")},
        {QStringLiteral("local"), QStringLiteral("variable locale")},
        {QStringLiteral("field"), QStringLiteral("champ")},
        {QStringLiteral("method"), QStringLiteral("méthode")},
        {QStringLiteral("upvalue"), QStringLiteral("variable externe")},
        {QStringLiteral("constant"), QStringLiteral("constante")},
        {QStringLiteral("boolean"), QStringLiteral("un booléen")},
        {QStringLiteral("number"), QStringLiteral("un nombre")},
        {QStringLiteral("string"), QStringLiteral("un texte")},
        {QStringLiteral("function"), QStringLiteral("une fonction")},
        {QStringLiteral("table"), QStringLiteral("une table")},
        {QStringLiteral("userdata"), QStringLiteral("un objet")},
        {QStringLiteral("thread"), QStringLiteral("une tâche")},
        {QStringLiteral("<eof>"), QStringLiteral("la fin du texte")},
    };
    return words.value(english, english);
}

const QList<Translation>& translations() {
    const auto t = [](const char* pattern, const char* french) {
        return Translation{QRegularExpression(QString::fromUtf8(pattern)),
                           QString::fromUtf8(french)};
    };
    static const QList<Translation> list = {
        t("^'(.+)' expected \\(to close '(.+)' at line (\\d+)\\) near (.+)$",
          "« %1 » attendu pour fermer le « %2 » de la ligne %3, près de %4"),
        t("^'(.+)' expected near (.+)$", "« %1 » attendu près de %2"),
        t("^<name>(?: or '\\.\\.\\.')? expected near (.+)$", "un nom est attendu près de %1"),
        t("^unexpected symbol near (.+)$", "symbole inattendu près de %1"),
        t("^syntax error near (.+)$", "erreur de syntaxe près de %1"),
        t("^unfinished string near (.+)$", "texte non terminé (guillemet manquant) près de %1"),
        t("^unfinished long string .*$", "texte long non terminé (« ]] » manquant)"),
        t("^unfinished long comment .*$", "commentaire long non terminé (« ]] » manquant)"),
        t("^malformed number near (.+)$", "nombre mal écrit près de %1"),
        t("^function arguments expected near (.+)$", "arguments de fonction attendus près de %1"),
        t("^break outside (?:a )?loop.*$", "« break » en dehors d'une boucle"),
        t("^attempt to call a (\\S+) value \\((\\w+) '(.+)'\\)$",
          "« %3 » (%2) n'est pas une fonction : sa valeur est %1"),
        t("^attempt to call a (\\S+) value$", "appel de ce qui n'est pas une fonction (%1)"),
        t("^attempt to index a (\\S+) value \\((\\w+) '(.+)'\\)$",
          "« %3 » (%2) n'est pas une table : sa valeur est %1"),
        t("^attempt to index a (\\S+) value$",
          "accès à un élément de ce qui n'est pas une table (%1)"),
        t("^attempt to perform arithmetic on a (\\S+) value \\((\\w+) '(.+)'\\)$",
          "calcul impossible : « %3 » (%2) est %1"),
        t("^attempt to perform arithmetic on a (\\S+) value.*$", "calcul impossible sur %1"),
        t("^attempt to concatenate a (\\S+) value \\((\\w+) '(.+)'\\)$",
          "concaténation impossible : « %3 » (%2) est %1"),
        t("^attempt to concatenate a (\\S+) value.*$", "concaténation impossible de %1"),
        t("^attempt to compare two (\\S+) values$",
          "comparaison impossible entre deux valeurs qui sont chacune %1"),
        t("^attempt to compare (\\S+) with (\\S+)$", "comparaison impossible entre %1 et %2"),
        t("^attempt to perform 'n%0'$", "reste d'une division par zéro"),
        t("^attempt to divide by zero$", "division par zéro"),
        t("^number has no integer representation$", "le nombre n'est pas un entier"),
        t("^bad argument #(\\d+) to '(.+)' \\((\\S+) expected, got (\\S+)\\)$",
          "argument n° %1 de « %2 » incorrect : %3 attendu, %4 reçu"),
        t("^bad argument #(\\d+) to '(.+)' \\((.+)\\)$", "argument n° %1 de « %2 » incorrect (%3)"),
        t("^stack overflow.*$", "trop d'appels imbriqués (une fonction qui s'appelle sans fin ?)"),
        t("^not enough memory$", "mémoire insuffisante"),
    };
    return list;
}

// A token as the engine quotes it: "'x'" or "<eof>".
QString quotedToken(const QString& token) {
    QString t = token.trimmed();
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\''))
        return QStringLiteral("« ") + t.mid(1, t.size() - 2) + QStringLiteral(" »");
    return word(t);
}

QString chunkName(const QString& path) {
    return QLatin1Char('=') +
           (path.isEmpty() ? QStringLiteral("projet") : QFileInfo(path).fileName());
}

}  // namespace

QString MacroError::text() const {
    return line > 0 ? QStringLiteral("Ligne %1 : %2").arg(line).arg(message) : message;
}

MacroError frenchMacroError(const QString& luaMessage) {
    MacroError e;
    QString m = luaMessage.trimmed();
    // "chunk:line: message", the chunk being the project's file name.
    static const QRegularExpression where(
        QStringLiteral("^(?:[^:\\n]*\\.lua|projet|\\[string \"[^\"]*\"\\]):(\\d+):\\s*"));
    if (const QRegularExpressionMatch w = where.match(m); w.hasMatch()) {
        e.line = w.captured(1).toInt();
        m = m.mid(w.capturedLength());
    }
    e.message = m;
    for (const Translation& t : translations()) {
        const QRegularExpressionMatch match = t.pattern.match(m);
        if (!match.hasMatch())
            continue;
        QString french = t.french;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
            const QString part = match.captured(i);
            // "near 'x'" quotes a token; a name in quotes is kept as written; the other parts
            // are types and kinds of variables.
            const QString n = QString::number(i);
            if (french.contains(QStringLiteral("près de %") + n))
                french = french.arg(quotedToken(part));
            else if (french.contains(QStringLiteral("« %") + n + QStringLiteral(" »")))
                french = french.arg(part);
            else
                french = french.arg(word(part));
        }
        e.message = french;
        break;
    }
    return e;
}

const QStringList& macroModules() {
    static const QStringList names = {QStringLiteral("Fonctions"), QStringLiteral("Formules"),
                                      QStringLiteral("Personnel")};
    return names;
}

LuaMacroHost::LuaMacroHost() : LuaMacroHost(Options{}) {}

LuaMacroHost::LuaMacroHost(Options options) : options_(std::move(options)) {
    runtime_ = new Runtime;
    runtime_->memoryLimit = options_.memoryLimit;
    runtime_->instructionLimit = options_.instructionLimit;
    runtime_->output = &output_;
    reset(nullptr);
}

LuaMacroHost::~LuaMacroHost() {
    if (L_)
        lua_close(L_);
    delete runtime_;
}

QString LuaMacroHost::projectPath(const data::DataTarget& target) {
    const QString folder = target.isPostgres()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : target.folder;
    return QDir(folder).filePath(target.baseName + QStringLiteral(".lua"));
}

bool LuaMacroHost::reset(QString* error) {
    if (L_)
        lua_close(L_);
    runtime_->used = 0;
    L_ = lua_newstate(capAlloc, runtime_);
    if (!L_) {
        if (error)
            *error = QStringLiteral("Mémoire insuffisante pour les macros.");
        return false;
    }
    Unlimited unlimited(runtime_);
    buildSandbox(L_, options_.programTitle.toUtf8());
    output_.clear();
    runtime_->outputSize = 0;
    return true;
}

bool LuaMacroHost::runChunk(const QString& source, QString* error) {
    const QByteArray utf8 = source.toUtf8();
    const QByteArray name = chunkName(path_).toUtf8();
    int status =
        luaL_loadbufferx(L_, utf8.constData(), std::size_t(utf8.size()), name.constData(), "t");
    if (status == LUA_OK) {
        startBudget(L_, runtime_);
        status = lua_pcall(L_, 0, 0, 0);
        stopBudget(L_);
    }
    if (status != LUA_OK) {
        Unlimited unlimited(runtime_);
        if (error)
            *error = errorText(L_);
        lua_pop(L_, 1);
        return false;
    }
    return true;
}

bool LuaMacroHost::loadSource(const QString& source, QString* error) {
    QString why;
    bool ok = reset(&why) && runChunk(source, &why);
    source_ = source;
    if (!ok) {
        // What ran before the error is dropped: the project starts empty.
        reset(nullptr);
        if (error)
            *error = QStringLiteral("Erreur pendant l'ouverture du projet : ") + why;
    }
    return ok;
}

bool LuaMacroHost::open(const QString& path, QString* error) {
    path_ = path;
    QFile f(path);
    if (!f.exists()) {
        source_.clear();
        return reset(error);
    }
    if (!f.open(QIODevice::ReadOnly)) {
        reset(nullptr);
        source_.clear();
        if (error)
            *error = QStringLiteral("Erreur pendant l'ouverture du projet : ") + f.errorString();
        return false;
    }
    return loadSource(QString::fromUtf8(f.readAll()), error);
}

bool LuaMacroHost::save(const QString& source, QString* error) {
    if (path_.isEmpty()) {
        if (error)
            *error = QStringLiteral("Le projet de macros n'a pas de fichier.");
        return false;
    }
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly) || f.write(source.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("Le projet de macros « %1 » ne peut pas être enregistré : %2")
                         .arg(path_, f.errorString());
        return false;
    }
    return loadSource(source, error);
}

SyntaxCheck LuaMacroHost::checkSyntax(const QString& source) {
    SyntaxCheck check;
    lua_State* L = luaL_newstate();
    if (!L)
        return {false, 0, QStringLiteral("Mémoire insuffisante.")};
    const QByteArray utf8 = source.toUtf8();
    if (luaL_loadbufferx(L, utf8.constData(), std::size_t(utf8.size()), "=projet", "t") != LUA_OK) {
        check.ok = false;
        const MacroError e = frenchMacroError(rawErrorText(L));
        check.line = e.line;
        check.message = e.message;
    }
    lua_close(L);
    return check;
}

QList<MacroProcedure> LuaMacroHost::procedures() const {
    QList<MacroProcedure> out;
    if (!L_)
        return out;
    Unlimited unlimited(runtime_);
    const int base = lua_gettop(L_);
    lua_pushglobaltable(L_);
    const int g = lua_gettop(L_);
    for (const QString& module : macroModules()) {
        if (!pushField(L_, g, module, LUA_TTABLE))
            continue;
        const int table = lua_gettop(L_);
        QStringList names;
        lua_pushnil(L_);
        while (lua_next(L_, table) != 0) {
            if (lua_type(L_, -2) == LUA_TSTRING && lua_type(L_, -1) == LUA_TFUNCTION) {
                std::size_t len = 0;
                const char* key = lua_tolstring(L_, -2, &len);
                names << QString::fromUtf8(key, qsizetype(len));
            }
            lua_pop(L_, 1);
        }
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        for (const QString& n : names) out << MacroProcedure{module, n};
        lua_pop(L_, 1);
    }
    lua_settop(L_, base);
    return out;
}

core::MacroResult LuaMacroHost::run(const QString& module, const QString& procedure,
                                    QVariantList& args) {
    const QString notFound = QStringLiteral("Procédure introuvable : %1.%2").arg(module, procedure);
    if (!L_)
        return {false, {}, notFound};

    Unlimited unlimited(runtime_);
    const int base = lua_gettop(L_);
    lua_pushglobaltable(L_);
    const int g = lua_gettop(L_);
    if (!pushField(L_, g, module, LUA_TTABLE) ||
        !pushField(L_, lua_gettop(L_), procedure, LUA_TFUNCTION)) {
        lua_settop(L_, base);
        return {false, {}, notFound};
    }
    const int function = lua_gettop(L_);

    // Args is what the procedure may change; the second table keeps what it was given.
    const int n = int(args.size());
    lua_createtable(L_, n, 0);
    const int argTable = lua_gettop(L_);
    lua_createtable(L_, n, 0);
    const int given = lua_gettop(L_);
    for (int i = 0; i < n; ++i) {
        pushValue(L_, args.at(i));
        lua_pushvalue(L_, -1);
        lua_rawseti(L_, given, i + 1);
        lua_rawseti(L_, argTable, i + 1);
    }
    lua_pushliteral(L_, "Args");
    lua_rawget(L_, g);
    const int previousArgs = lua_gettop(L_);
    lua_pushliteral(L_, "Args");
    lua_pushvalue(L_, argTable);
    lua_rawset(L_, g);

    lua_pushvalue(L_, function);
    for (int i = 1; i <= n; ++i) lua_rawgeti(L_, argTable, i);

    runtime_->unlimited = false;
    startBudget(L_, runtime_);
    const int status = lua_pcall(L_, n, 1, 0);
    stopBudget(L_);
    runtime_->unlimited = true;

    core::MacroResult result;
    if (status != LUA_OK) {
        result = {false, {}, errorText(L_)};
    } else {
        result.ok = true;
        result.value = readValue(L_, -1);
        QVariantList changed = args;
        for (int i = 1; i <= n; ++i) {
            lua_rawgeti(L_, argTable, i);
            lua_rawgeti(L_, given, i);
            if (!lua_rawequal(L_, -1, -2))
                changed[i - 1] = convertBack(readValue(L_, -2), args.at(i - 1));
            lua_pop(L_, 2);
        }
        args = changed;
    }
    lua_pushliteral(L_, "Args");
    lua_pushvalue(L_, previousArgs);
    lua_rawset(L_, g);
    lua_settop(L_, base);
    return result;
}

}  // namespace qm::app
