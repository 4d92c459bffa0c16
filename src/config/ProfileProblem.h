#pragma once

#include <QString>

// One thing wrong with a key of a profile (a configuration as JSON): the
// window lists them together in one message, the console one per line.
struct ProfileProblem
{
    enum Kind {
        UnknownKey, // no parameter, event flag or input of that name
        WrongType, // expected: what the key takes
        Missing, // a member the object must have
        NotEncodable, // allowed: why the terminal cannot take the value, the row named
    };
    // What a key of the wrong type takes.
    enum class Expected { Nothing, Text, Number, WholeNumber, Boolean, Members };
    // The console names keys in English; the window names rows in Russian.
    enum class Reader { Console, Window };

    Kind kind = UnknownKey;
    QString key; // "Speed"; a member of an object as "SpeedProp.sms"
    QString value; // the value as the file has it, as JSON text; empty when missing
    Expected expected = Expected::Nothing;
    QString allowed; // NotEncodable: why; Members: the members' keys
    QString caption; // the row as the page names it; empty for an unknown key

    // One line: "Speed: expected a number, found \"fast\"" for the console,
    // "«Скорость (км/ч)»: ожидалось число, в файле \"fast\"" for the window.
    QString text(Reader reader = Reader::Console) const;
};
