#pragma once

#include <QString>

// One thing wrong with a key of a profile (a configuration as JSON): the
// window lists them together in one message, the console one per line.
struct ProfileProblem
{
    enum Kind {
        UnknownKey, // no parameter, event flag or input of that name
        WrongType, // allowed: what the key takes ("a number", "true or false")
        Missing, // a member the object must have
        NotEncodable, // allowed: why the terminal cannot take the value
    };

    Kind kind = UnknownKey;
    QString key; // "Speed"; a member of an object as "SpeedProp.sms"
    QString value; // the value as the file has it, as JSON text; empty when missing
    QString allowed;

    // One line: "Speed: expected a number, found \"fast\"".
    QString text() const;
};
