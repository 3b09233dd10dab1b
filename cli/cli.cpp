/*
 * Turns a tool's raw argument bytes into an outcome and option values, and lays out the Russian
 * help, version and error texts. Arguments enter Qt as Latin-1, one character a byte, and value(),
 * values() and positional() turn them back; the tool's own texts are real Unicode and leave as
 * UTF-8. Options have to be registered with add() before parse(), and values are read after it.
 * The help is built from the same registered options, so it needs no parse.
 */
#include "cli/cli.h"

#include <QRegularExpression>

#include <algorithm>

namespace cli {

namespace {

constexpr int kWidth = 79;

std::string utf8(const QString& s) {
    return s.toStdString();
}

QString fromBytes(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// "-h, --help", "    --kind=ВИД": the GNU form, which help2man reads.
QString names(const QCommandLineOption& o) {
    // Four blanks stand in for a missing "-h, ", so the long names line up in the help. A value
    // follows a long name after "=", and a lone short name after a blank.
    QStringList shortNames, longNames;
    for (const QString& n : o.names()) (n.size() == 1 ? shortNames : longNames) << n;
    QStringList parts;
    for (const QString& n : shortNames) parts << QStringLiteral("-") + n;
    for (const QString& n : longNames) parts << QStringLiteral("--") + n;
    QString out = parts.join(QStringLiteral(", "));
    if (!o.valueName().isEmpty())
        out += (longNames.isEmpty() ? QStringLiteral(" ") : QStringLiteral("=")) + o.valueName();
    return shortNames.isEmpty() ? QStringLiteral("    ") + out : out;
}

// Words of text laid in lines of at most `width`, each after `indent` blanks
// but the first.
QString wrap(const QString& text, int indent, int width) {
    QString out, line;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& w : words) {
        // The 1 is the blank between words. A word longer than width is not broken: it gets a line
        // of its own and sticks out.
        if (!line.isEmpty() && line.size() + 1 + w.size() > width) {
            out += line + QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + w;
    }
    return out + line;
}

// Each line a paragraph, wrapped; a line that starts with a blank is kept as it is.
QString paragraphs(const QString& text) {
    QStringList out;
    for (const QString& p : text.split(QLatin1Char('\n')))
        out << (p.startsWith(QLatin1Char(' ')) ? p : wrap(p, 0, kWidth));
    return out.join(QLatin1Char('\n'));
}

// The option as written on the command line, for a message.
QString asWritten(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

}  // namespace

const char* version() {
    return TUTOR_VERSION;
}

// The reverse of fromBytes(), for strings that came from the command line. Text with Cyrillic
// characters cannot be held in Latin-1 and has to go through utf8() instead.
std::string bytes(const QString& latin1) {
    const QByteArray b = latin1.toLatin1();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

Parser::Parser(Tool tool)
    : tool_(std::move(tool)),
      help_(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("показать эту справку и выйти")),
      version_(QStringList{QStringLiteral("version")}, QStringLiteral("показать версию и выйти")) {
    parser_.addOption(help_);
    parser_.addOption(version_);
}

void Parser::add(const QCommandLineOption& option, const QString& needs) {
    parser_.addOption(option);
    options_ << option;
    if (!needs.isEmpty())
        for (const QString& n : option.names()) needs_[n] = needs;
}

Parser::Outcome Parser::parse(const std::vector<std::string>& args) {
    // QCommandLineParser takes the first element for the program's name and skips it, so without
    // tool_.name the first argument would be lost.
    QStringList list{tool_.name};
    for (const std::string& a : args) list << fromBytes(a);
    error_.clear();
    if (!parser_.parse(list)) {
        const QStringList unknown = parser_.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // This name was typed by the user and is still Latin-1, hence bytes(); the names
            // handled below belong to registered options.
            error_ = "неизвестный параметр «" + bytes(asWritten(unknown.first())) + "»";
            return Outcome::Error;
        }
        // The parser names the option in quotes in its own (English) message.
        const QRegularExpressionMatch quoted =
            QRegularExpression(QStringLiteral("'-*([^']*)'")).match(parser_.errorText());
        const QString name = quoted.hasMatch() ? quoted.captured(1) : QString();
        // Qt reports the kind of error just as text, so a missing value and an unwanted one are
        // told apart by the first word. This relies on the untranslated message.
        const bool missing = parser_.errorText().startsWith(QStringLiteral("Missing"));
        if (name.isEmpty()) {
            error_ = utf8(parser_.errorText());
        } else if (missing) {
            const auto needs = needs_.find(name);
            error_ = "после " + utf8(asWritten(name)) + " нужно " +
                     (needs != needs_.end() ? utf8(needs->second) : std::string("значение"));
        } else {
            error_ = "параметр " + utf8(asWritten(name)) + " пишется без значения";
        }
        return Outcome::Error;
    }
    // Reached after a clean parse, so a wrong option wins over --help, and --help wins over
    // --version.
    if (parser_.isSet(help_)) return Outcome::Help;
    if (parser_.isSet(version_)) return Outcome::Version;
    return Outcome::Run;
}

std::string Parser::value(const QCommandLineOption& option) const {
    return bytes(parser_.value(option));
}

std::vector<std::string> Parser::values(const QCommandLineOption& option) const {
    std::vector<std::string> out;
    for (const QString& v : parser_.values(option)) out.push_back(bytes(v));
    return out;
}

std::vector<std::string> Parser::positional() const {
    std::vector<std::string> out;
    for (const QString& v : parser_.positionalArguments()) out.push_back(bytes(v));
    return out;
}

std::string Parser::versionText() const {
    return utf8(tool_.name) + " " + version() + "\n";
}

std::string Parser::helpText() const {
    QList<QCommandLineOption> all = options_;
    all << help_ << version_;
    int column = 0;
    // The widest names set the column for the whole list. With "-o, --output=ФАЙЛ", 17 characters,
    // it is 21, which leaves 79 - 21 = 58 for the descriptions.
    for (const QCommandLineOption& o : all) column = std::max(column, int(names(o).size()));
    column += 4;  // two blanks before the names, two after
    QString out =
        QStringLiteral("Использование: ") + tool_.name + QLatin1Char(' ') + tool_.synopsis + QLatin1Char('\n');
    if (!tool_.about.isEmpty()) out += paragraphs(tool_.about) + QLatin1Char('\n');
    out += QStringLiteral("\nПараметры:\n");
    for (const QCommandLineOption& o : all) {
        const QString left = QStringLiteral("  ") + names(o);
        out += left.leftJustified(column) + wrap(o.description(), column, kWidth - column) + QLatin1Char('\n');
    }
    if (!tool_.footer.isEmpty()) out += QLatin1Char('\n') + paragraphs(tool_.footer) + QLatin1Char('\n');
    return utf8(out);
}

std::string Parser::errorText(const std::string& what) const {
    // what is joined as bytes and not passed through QString, so an option name that is not UTF-8
    // comes out as it was typed.
    return utf8(tool_.name) + ": " + what + "\n" + helpText();
}

}  // namespace cli
