#pragma once

#include "platform/kit/String.h"
#include "platform/window/GDlg.h"
#include "resources/strings/Str.h"

#include <QtCore/QString>

// The base of the library's own dialogs: a GDlg whose texts and ids resolve in the library's resources.
class CQUORDialog : public krt::GDlg
{
public:
    explicit CQUORDialog(QWidget* parent, std::uint32_t templateId) : GDlg(parent, templateId, krt::GModule::Library())
    {}
};

// A text of the string table for a Qt control.
inline QString QStr(qor::Str id)
{
    return QString::fromUtf8(qor::LoadStr(id).c_str());
}
inline QString QStr(const krt::String& text)
{
    return QString::fromUtf8(text.c_str());
}
inline krt::String KStr(const QString& text)
{
    return krt::String(text.toStdString());
}
