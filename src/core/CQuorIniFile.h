#pragma once

#include "platform/kit/CIniFile.h"

// The application's settings file, "quor.gei" in the settings folder. Each load or save opens its own; objects
// open at the same time share what they read and write.
class CQuorIniFile : public krt::CIniFile
{
public:
    static constexpr const char* kFileName = "quor.gei";
    CQuorIniFile() : krt::CIniFile(kFileName) {}
};
