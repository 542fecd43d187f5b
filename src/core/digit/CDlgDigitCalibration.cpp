/*
 * Collects pairs of tablet and world points for a calibration and offers them to a fit function
 * supplied by the caller. In grid mode each press is matched to the next computed node; in points
 * mode a press waits until its world coordinates are typed and added. Both modes fill the same
 * pair list, and Refresh brings the list, prompt and OK button in line after each change. The
 * dialog closes with OK only when the fit accepts the pairs.
 */
#include "core/digit/CDlgDigitCalibration.h"

#include "platform/kit/Numbers.h"
#include "resources/strings/Str.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

QString Text(qor::Str id)
{
    return QString::fromStdString(qor::LoadStr(id).str());
}

QString PointText(const krt::geom::PNT_2D& p)
{
    return QString::fromStdString(krt::StringDaDouble(p.x, 0, 3).str() + ", " + krt::StringDaDouble(p.y, 0, 3).str());
}

QDoubleSpinBox* Coordinate(QWidget* parent, std::uint32_t id, double value)
{
    auto* box = new QDoubleSpinBox(parent);
    // The range comes before the value because a Qt spin box clamps to its current range, by
    // default 0 to 99.99, which would cut the starting step of 100.
    box->setRange(-1e9, 1e9);
    box->setDecimals(3);
    box->setValue(value);
    krt::GDlg::SetControlId(box, id);
    return box;
}

QHBoxLayout* Pair(QWidget* a, QWidget* b)
{
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    return row;
}

} // namespace

CDlgDigitCalibration::CDlgDigitCalibration(QWidget* parent, Mode mode, std::function<bool(const Pairs&)> fit)
    : krt::GDlg(parent, mode == Mode::Grid ? kTemplateGrid : kTemplatePoints), m_mode(mode), m_fit(std::move(fit)),
      m_list(new QListWidget(this)), m_prompt(new QLabel(this))
{
    setWindowTitle(Text(mode == Mode::Grid ? qor::Str::DigitGridCaption : qor::Str::DigitPointsCaption));
    SetControlId(m_list, PairList);
    SetControlId(m_prompt, Prompt);
    auto* fields = new QFormLayout;
    if (mode == Mode::Grid) {
        for (int i = 0; i < 2; ++i) {
            m_first[i] = Coordinate(this, i == 0 ? FirstX : FirstY, 0.0);
            m_step[i] = Coordinate(this, i == 0 ? StepX : StepY, 100.0);
            m_nodes[i] = new QSpinBox(this);
            // Two nodes at least in each direction keep the grid from collapsing into a single
            // line, which no affine fit can use.
            m_nodes[i]->setRange(2, 100);
            SetControlId(m_nodes[i], i == 0 ? NodesX : NodesY);
            // Connected after the starting values are set: OnGridChanged reads both axes, and the
            // second axis has no boxes yet during the first pass.
            QObject::connect(m_first[i], &QDoubleSpinBox::valueChanged, this, [this] { OnGridChanged(); });
            QObject::connect(m_step[i], &QDoubleSpinBox::valueChanged, this, [this] { OnGridChanged(); });
            QObject::connect(m_nodes[i], &QSpinBox::valueChanged, this, [this] { OnGridChanged(); });
        }
        fields->addRow(Text(qor::Str::DigitGridFirst), Pair(m_first[0], m_first[1]));
        fields->addRow(Text(qor::Str::DigitGridInterval), Pair(m_step[0], m_step[1]));
        fields->addRow(Text(qor::Str::DigitGridNodes), Pair(m_nodes[0], m_nodes[1]));
    } else {
        for (int i = 0; i < 2; ++i) {
            m_world[i] = new QLineEdit(this);
            SetControlId(m_world[i], i == 0 ? WorldX : WorldY);
        }
        auto* add = new QPushButton(Text(qor::Str::DigitAddPoint), this);
        SetControlId(add, Add);
        QObject::connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
        auto* row = Pair(m_world[0], m_world[1]);
        row->addWidget(add);
        fields->addRow(Text(qor::Str::DigitPointWorld), row);
    }
    auto* remove = new QPushButton(Text(qor::Str::DigitRemovePoint), this);
    SetControlId(remove, RemoveLast);
    // Push buttons in a Qt dialog are auto-default, so Enter could otherwise press this one and
    // drop a pair.
    remove->setAutoDefault(false);
    QObject::connect(remove, &QPushButton::clicked, this, [this] { OnRemoveLast(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_prompt);
    layout->addWidget(m_list, 1);
    layout->addWidget(remove, 0, Qt::AlignLeft);
    layout->addWidget(CreateOkCancel());

    // Only presses of button 1 and up count; moves, releases and button 0 are ignored. Listening
    // starts once the widgets exist, since a press ends in Refresh.
    m_tablet = krt::DigitizerInput::Listen([this](const krt::DigitizerEvent& event) {
        if (event.button >= 1 && event.pressed)
            OnTabletPoint({static_cast<double>(event.x), static_cast<double>(event.y)});
    });
    // Sets the first prompt and disables OK, which must already have been created.
    Refresh();
}

// Lists the nodes column by column, the order in which they must be pressed. From (0, 0) with
// steps of 100, two columns and three rows give (0, 0), (0, 100), (0, 200), (100, 0) and so on. A
// zero step would make nodes coincide and yields an empty list; a negative step runs the other
// way.
std::vector<krt::geom::PNT_2D> CDlgDigitCalibration::GridNodes() const
{
    std::vector<krt::geom::PNT_2D> nodes;
    if (m_mode != Mode::Grid || m_step[0]->value() == 0.0 || m_step[1]->value() == 0.0)
        return nodes;
    for (int column = 0; column < m_nodes[0]->value(); ++column)
        for (int row = 0; row < m_nodes[1]->value(); ++row)
            nodes.push_back(
                {m_first[0]->value() + column * m_step[0]->value(), m_first[1]->value() + row * m_step[1]->value()});
    return nodes;
}

void CDlgDigitCalibration::OnTabletPoint(const krt::geom::PNT_2D& tablet)
{
    if (m_mode == Mode::Points) {
        // A second press before the point is added replaces the first.
        m_pending = tablet;
        m_world[0]->setFocus();
    } else {
        const std::vector<krt::geom::PNT_2D> nodes = GridNodes();
        // The number of pairs is also the index of the next node; presses beyond the last node are
        // ignored.
        if (m_pairs.size() < nodes.size())
            m_pairs.emplace_back(tablet, nodes[m_pairs.size()]);
    }
    Refresh();
}

void CDlgDigitCalibration::OnAdd()
{
    const std::optional<double> x = krt::ParseDouble(m_world[0]->text().toStdString());
    const std::optional<double> y = krt::ParseDouble(m_world[1]->text().toStdString());
    // Without a waiting press or two finite numbers nothing is added, and the typed text stays for
    // correction.
    if (!m_pending || !x || !y || !std::isfinite(*x) || !std::isfinite(*y))
        return;
    m_pairs.emplace_back(*m_pending, krt::geom::PNT_2D{*x, *y});
    // Each press makes one pair at most; the next needs a new press.
    m_pending.reset();
    m_world[0]->clear();
    m_world[1]->clear();
    Refresh();
}

void CDlgDigitCalibration::OnRemoveLast()
{
    // In grid mode the removed pair's node becomes the next one asked for.
    if (!m_pairs.empty())
        m_pairs.pop_back();
    Refresh();
}

void CDlgDigitCalibration::OnGridChanged()
{
    // Other nodes: what was pressed belongs to the old grid.
    m_pairs.clear();
    Refresh();
}

void CDlgDigitCalibration::Refresh()
{
    m_list->clear();
    for (const auto& [tablet, world] : m_pairs)
        m_list->addItem(PointText(world) + QStringLiteral("  <-  ") + PointText(tablet));
    if (m_mode == Mode::Points) {
        m_prompt->setText(Text(qor::Str::DigitNextPoint));
    } else {
        const std::vector<krt::geom::PNT_2D> nodes = GridNodes();
        if (nodes.empty())
            m_prompt->setText(Text(qor::Str::DigitBadGrid));
        else if (m_pairs.size() < nodes.size())
            m_prompt->setText(QString::fromStdString(
                krt::krt_sprintf(qor::LoadStr(qor::Str::DigitNextNode).view(), static_cast<int>(m_pairs.size()) + 1,
                                 static_cast<int>(nodes.size()), PointText(nodes[m_pairs.size()]).toStdString())
                    .str()));
        else
            m_prompt->clear();
    }
    if (QWidget* ok = Control(krt::id::Ok))
        ok->setEnabled(IsComplete());
}

bool CDlgDigitCalibration::IsComplete() const
{
    // A grid with a zero step has no nodes, so the test for an empty list keeps zero pairs from
    // matching zero nodes.
    return m_mode == Mode::Grid ? !m_pairs.empty() && m_pairs.size() == GridNodes().size() : m_pairs.size() >= 3;
}

void CDlgDigitCalibration::OnOK()
{
    // The fit runs only on a complete set. It can still refuse, for instance three points on one
    // line; the dialog then stays open with its pairs, which can be removed and pressed again.
    if (IsComplete() && m_fit(m_pairs)) {
        EndDialog(krt::id::Ok);
        return;
    }
    messageBox(static_cast<std::uint32_t>(qor::Str::DigitNoFit), static_cast<std::uint32_t>(qor::Str::Error),
               krt::mb::Ok | krt::mb::IconError);
}
