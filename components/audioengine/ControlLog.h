// The log file of a player or recorder control (SetLogFile): lines are
// appended with a time stamp when the file's level is 5 or more, or -1.
// Written on the user-interface thread only, never from the audio side.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale::components::audioengine {

class ControlLog {
public:
    void setFile(const QString& name, int32_t level) {
        name_ = name;
        level_ = level;
    }
    void write(const QString& line, int32_t lineLevel = 5) const;

private:
    QString name_;
    int32_t level_ = 0;
};

} // namespace orvale::components::audioengine
