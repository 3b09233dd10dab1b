// The shared command line: what each kind of argument comes to, the Russian
// messages, and the help's form.
#include <gtest/gtest.h>

#include <QString>

#include "cli/cli.h"

namespace {

// Three options that differ where the messages do: kind has its own wording for a missing value,
// out takes a value without such wording, and json takes none. The long description of out also
// forces a line break in the help.
struct Fixture {
    QCommandLineOption kind{QStringList{"kind"}, "вид", "ВИД"};
    QCommandLineOption json{QStringList{"json"}, "вывести JSON"};
    QCommandLineOption out{QStringList{"o", "output"},
                           "записать в ФАЙЛ очень длинное описание, которое никак не уместится "
                           "в одну строку справки и должно перенестись",
                           "ФАЙЛ"};
    cli::Parser parser{{"logic-x", "[ПАРАМЕТР...] [ФАЙЛ...]", "Делает что-то.", "Код выхода: 0."}};
    Fixture() {
        parser.add(kind, "general или topic");
        parser.add(json);
        // Without the second argument a missing value is asked for with the general word
        // «значение».
        parser.add(out);
    }
};

using Outcome = cli::Parser::Outcome;

TEST(Parser, ArgumentsAndErrors) {
    const struct {
        std::vector<std::string> args;
        Outcome outcome;
        std::string error;
        std::vector<std::string> positional;
    } cases[] = {
        {{"--json", "a", "-", ""}, Outcome::Run, "", {"a", "-", ""}},
        {{"--", "--json"}, Outcome::Run, "", {"--json"}},
        {{"--kind=topic", "a"}, Outcome::Run, "", {"a"}},
        {{"--kind", "topic", "a"}, Outcome::Run, "", {"a"}},
        {{"a", "--help"}, Outcome::Help, "", {"a"}},
        {{"-h"}, Outcome::Help, "", {}},
        {{"--version"}, Outcome::Version, "", {}},
        {{"--fix"}, Outcome::Error, "неизвестный параметр «--fix»", {}},
        {{"-q"}, Outcome::Error, "неизвестный параметр «-q»", {}},
        {{"a", "--kind"}, Outcome::Error, "после --kind нужно general или topic", {}},
        {{"--output"}, Outcome::Error, "после --output нужно значение", {}},
        {{"--json=1"}, Outcome::Error, "параметр --json пишется без значения", {}},
        // Bytes that are no UTF-8 come back as they were given.
        {{"\xFF\xC0.txt"}, Outcome::Run, "", {"\xFF\xC0.txt"}},
    };
    for (const auto& c : cases) {
        // A new parser for each case keeps options set by one from showing up in the next.
        Fixture f;
        // front() labels a failure, so args must not be empty in any case.
        EXPECT_EQ(f.parser.parse(c.args), c.outcome) << c.args.front();
        EXPECT_EQ(f.parser.error(), c.error) << c.args.front();
        // Positional arguments are compared just for the outcomes that accept the command line.
        if (c.outcome != Outcome::Error) {
            EXPECT_EQ(f.parser.positional(), c.positional) << c.args.front();
        }
    }
    Fixture f;
    // The value is UTF-8 and the file name a single byte that is not; both have to survive the way
    // through Latin-1 and back.
    ASSERT_EQ(f.parser.parse({"--kind=общий", "-o", "\xFF"}), Outcome::Run);
    EXPECT_EQ(f.parser.value(f.kind), "общий");
    EXPECT_EQ(f.parser.value(f.out), "\xFF");
}

TEST(Parser, HelpAndVersion) {
    Fixture f;
    EXPECT_EQ(f.parser.versionText(), std::string("logic-x ") + cli::version() + "\n");
    // Descriptions start at column 21: two blanks, the 17 characters of "-o, --output=ФАЙЛ" and
    // two more blanks. The first line of the long one stops at 56 of its 58 characters, since
    // «уместится» would not fit.
    EXPECT_EQ(f.parser.helpText(),
              "Использование: logic-x [ПАРАМЕТР...] [ФАЙЛ...]\n"
              "Делает что-то.\n"
              "\n"
              "Параметры:\n"
              "      --kind=ВИД     вид\n"
              "      --json         вывести JSON\n"
              "  -o, --output=ФАЙЛ  записать в ФАЙЛ очень длинное описание, которое никак не\n"
              "                     уместится в одну строку справки и должно перенестись\n"
              "  -h, --help         показать эту справку и выйти\n"
              "      --version      показать версию и выйти\n"
              "\n"
              "Код выхода: 0.\n");
    // rfind with position 0 looks at the start alone, so this checks a prefix.
    EXPECT_EQ(f.parser.errorText("плохо").rfind("logic-x: плохо\nИспользование: logic-x", 0), 0u);
}

}  // namespace
