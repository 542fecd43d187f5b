#pragma once
// The drafting fixture with the dialogs of the text and block commands answered by template id, and small
// blocks built straight in the model.

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "operations/base/IOperation.h"
#include "platform/kit/Ref.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/GDlg.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qor::test {

class TextDrafting : public Drafting
{
protected:
    using Handler = std::function<int(krt::GDlg& dialog, int round)>;

    void SetUp() override
    {
        Drafting::SetUp();
        SetAngleSystem(Doc(), 0, 0.0, false); // degrees from east, counter-clockwise
        m_seam = std::make_unique<krt::ModalSeam::Scope>([this](krt::ModalRequest& request) -> int {
            if (request.kind == krt::ModalRequest::Kind::MessageBox) {
                messages.push_back(request.text.str());
                return messageAnswer;
            }
            if (request.kind != krt::ModalRequest::Kind::Dialog)
                return 0;
            ++opened[request.type];
            for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
                if (it->first == request.type)
                    return it->second(*static_cast<krt::GDlg*>(request.widget), request.round);
            return krt::id::Cancel;
        });
    }
    void TearDown() override
    {
        m_seam.reset();
        Drafting::TearDown();
    }

    // Dialogs of the template are answered by the handler from now on.
    void OnDialog(std::uint32_t templateId, Handler handler)
    {
        m_handlers.emplace_back(templateId, std::move(handler));
    }

    static void SetText(krt::GDlg& dialog, std::uint32_t id, const char* text)
    {
        auto* edit = dialog.Control<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(QString::fromUtf8(text));
    }
    static std::string Text(krt::GDlg& dialog, std::uint32_t id)
    {
        auto* edit = dialog.Control<QLineEdit>(id);
        return edit ? edit->text().toStdString() : std::string("<none>");
    }
    static void Press(krt::GDlg& dialog, std::uint32_t id)
    {
        auto* button = dialog.Control<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }

    // A block of the main table with one attribute definition per tag at (0, i, 0), prompt "<tag>?" and
    // default "d<tag>"; the flags of a tag listed in `constant` make it constant.
    CBlock& MakeBlock(const char* name, const std::vector<std::string>& tags,
                      const std::vector<std::string>& constant = {}, const krt::geom::PNT_3D& base = {})
    {
        CData& data = *Doc().GetData();
        krt::Ref<CBlock> block = CBlock::Create(name, base, 0, &data);
        int row = 0;
        for (const std::string& tag : tags) {
            krt::Ref<CEntAttdef> definition = MakeEnt<CEntAttdef>(data);
            definition->SetText(TEXT_3D(CTextContext(krt::String("d" + tag), 1.0), nullptr, {0, double(row++), 0}));
            const bool isConstant = std::find(constant.begin(), constant.end(), tag) != constant.end();
            definition->SetAttdef(krt::String(tag), krt::String(tag + "?"), isConstant ? attflag::Constant : 0);
            block->AddEnt(definition.get());
        }
        GetMainBlockTable(data)->Add(block.get());
        return *block;
    }

    std::vector<std::string> messages;
    int messageAnswer = krt::id::Ok;
    std::map<std::uint32_t, int> opened;

private:
    std::vector<std::pair<std::uint32_t, Handler>> m_handlers;
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
};

} // namespace qor::test
