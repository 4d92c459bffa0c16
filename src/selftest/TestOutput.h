#pragma once

class ResultLine;

// Where the results of a test run go: the window's result view, a console,
// or a test's list of lines.
class TestOutput
{
public:
    virtual ~TestOutput() = default;
    // A new run starts.
    virtual void clearLines() = 0;
    // Appends line as the new last line.
    virtual void appendLine(const ResultLine &line) = 0;
    // The run is over: the operator's tests are done and the end line is out.
    virtual void runFinished() { }
};
