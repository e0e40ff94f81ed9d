// The looks beyond the classic scene: turns, bonds by covalent radii, the
// triangles read back from the mesh text, captions.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <functional>
#include <sstream>

#include "scene/orbital_caption.h"
#include "scene/scene_look.h"
#include "scene/structure_view.h"

namespace {

// Atoms in grid units with their symbols, one element index per distinct symbol.
StructureView ViewOfAtoms(const std::vector<std::pair<std::string, std::array<float, 3>>>& atoms) {
  StructureView view;
  for (const auto& [symbol, position] : atoms) {
    int element = -1;
    for (std::size_t e = 0; e < view.Symbols.size(); ++e) {
      if (view.Symbols[e] == symbol) element = static_cast<int>(e);
    }
    if (element < 0) {
      element = static_cast<int>(view.Symbols.size());
      view.Symbols.push_back(symbol);
    }
    view.Atoms.push_back({{position[0], position[1], position[2]}, element});
  }
  return view;
}

std::array<double, 3> Screen(const SceneTurn& turn, std::array<float, 3> point) {
  std::array<double, 3> screen;
  turn.Apply(point.data(), screen.data());
  return screen;
}

double Determinant(const double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

// A flat, long molecule in any pose: principal orientation lays its long axis
// along the screen's x and turns its face to the viewer, without mirroring it.
TEST(SceneTurnTest, PrincipalOrientationLaysTheLongAxisAcrossAndTheFaceTowardsTheViewer) {
  // A 6 x 2 rectangle of atoms in its own frame, with one atom lifted a
  // little so that the flattest direction is still well defined.
  const std::array<std::array<float, 3>, 5> shape = {{{-3, -1, 0}, {3, -1, 0}, {3, 1, 0}, {-3, 1, 0}, {0, 0, 0.1f}}};
  const double s = std::sqrt(0.5);
  const struct {
    const char* pose;
    double axes[3][3];  // rows: where the shape's x, y and z go in the input frame
    float offset[3];
  } cases[] = {
      {"as drawn", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
      {"standing along z", {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 0}},
      {"diagonal, 200 away", {{s, s, 0}, {0, 0, 1}, {s, -s, 0}}, {200, -80, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pose);
    std::vector<std::pair<std::string, std::array<float, 3>>> atoms;
    for (const auto& p : shape) {
      std::array<float, 3> placed;
      for (int k = 0; k < 3; ++k) {
        placed[k] = static_cast<float>(p[0] * c.axes[0][k] + p[1] * c.axes[1][k] + p[2] * c.axes[2][k] + c.offset[k]);
      }
      atoms.push_back({"C", placed});
    }
    SceneLook look;
    look.Orient = SceneLook::Orientation::Principal;
    const SceneTurn turn = TurnOf(ViewOfAtoms(atoms), look);
    EXPECT_NEAR(Determinant(turn.Turn), 1, 1e-9) << "a turn, not a mirror";
    // The two far corners land on the screen's x axis, 6 apart, at the centre's depth.
    const auto first = Screen(turn, atoms[0].second), second = Screen(turn, atoms[1].second);
    EXPECT_NEAR(std::fabs(second[0] - first[0]), 6, 1e-4);
    EXPECT_NEAR(second[2] - first[2], 0, 1e-4);
    // The short side runs up the screen.
    const auto third = Screen(turn, atoms[2].second);
    EXPECT_NEAR(std::fabs(third[1] - second[1]), 2, 1e-4);
    EXPECT_NEAR(third[2] - second[2], 0, 1e-4);
  }
}

TEST(SceneTurnTest, RotationsAreAboutTheScreenAxesAfterTheOrientation) {
  const StructureView view = ViewOfAtoms({{"C", {{-1, 0, 0}}}, {"C", {{1, 0, 0}}}});
  const struct {
    std::array<double, 3> rotate;
    std::array<double, 3> rightAtom;  // where (1, 0, 0) goes on the screen
  } cases[] = {
      {{{0, 0, 90}}, {{0, 1, 0}}},    // about z: right turns to up
      {{{0, 90, 0}}, {{0, 0, -1}}},   // about y: right turns away from the viewer
      {{{90, 0, 90}}, {{0, 1, 0}}},   // about x first (no effect on x), then z
      {{{0, 90, 90}}, {{0, 0, -1}}},  // y first, then z leaves -z alone
  };
  for (const auto& c : cases) {
    SceneLook look;
    look.Rotate = c.rotate;
    const auto screen = Screen(TurnOf(view, look), {{1, 0, 0}});
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(screen[k], c.rightAtom[k], 1e-12) << c.rotate[0] << "," << c.rotate[1] << "," << c.rotate[2];
  }
}

TEST(FindBondsTest, CovalentRadiiBondWhatTheFixedLengthMisses) {
  constexpr int Scale = 4;
  const struct {
    const char* first;
    const char* second;
    float distance;  // angstrom
    bool byLength, byCovalent;
  } cases[] = {
      {"C", "S", 1.82f, false, true},  {"C", "Cl", 1.77f, false, true}, {"C", "Br", 1.94f, false, true},
      {"P", "O", 1.60f, false, true},  {"C", "C", 1.54f, true, true},   {"C", "H", 1.09f, true, true},
      {"H", "H", 1.5f, true, false},   {"C", "C", 2.5f, false, false},  {"Br", "Br", 2.9f, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "-" + c.second + " " + std::to_string(c.distance));
    const StructureView view = ViewOfAtoms({{c.first, {{0, 0, 0}}}, {c.second, {{0, 0, c.distance * Scale}}}});
    EXPECT_EQ(FindBonds(view, Scale, 1.6f, SceneLook::Bonds::Length).size(), c.byLength ? 1u : 0u);
    EXPECT_EQ(FindBonds(view, Scale, 1.6f, SceneLook::Bonds::Covalent).size(), c.byCovalent ? 1u : 0u);
  }
}

TEST(FindBondsTest, TwoAtomsAtOnePointAreNeverBonded) {
  const StructureView view = ViewOfAtoms({{"C", {{1, 1, 1}}}, {"C", {{1, 1, 1}}}});
  EXPECT_TRUE(FindBonds(view, 4, 1.6f, SceneLook::Bonds::Covalent).empty());
}

namespace {

struct Collected : TriangleSink {
  void Add(const TriangleRecord& record) override { Records.push_back(record); }
  std::vector<TriangleRecord> Records;
};

}  // namespace

// The run reads the triangles back from the text the walk formats; what it
// reads must be what POV-Ray reads.
TEST(MeshSinkTest, ReadsBackEveryTriangleAsWritten) {
  TriangleRecord records[2] = {
      {{{1.5f, -2.25f, 3}, {-0.000123f, 1e-05f, 7}, {123456, -1234567, 0}},
       {{-1e-30f, 0.5f, 2}, {3, 4, 5}, {-6, -7, -8}},
       true},
      {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}}, false},
  };
  std::ostringstream out;
  MeshWriter mesh(out);
  Collected collected;
  mesh.Sink = &collected;
  for (const auto& record : records) WriteTriangle(mesh, record);
  ASSERT_EQ(collected.Records.size(), 2u);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(collected.Records[r].Positive, records[r].Positive);
    for (int v = 0; v < 3; ++v) {
      for (int k = 0; k < 3; ++k) {
        // Six significant digits, as the file holds them.
        EXPECT_NEAR(collected.Records[r].Vertex[v][k], records[r].Vertex[v][k], 1e-5 * std::fabs(records[r].Vertex[v][k]) + 1e-12);
        EXPECT_NEAR(collected.Records[r].Normal[v][k], records[r].Normal[v][k], 1e-5 * std::fabs(records[r].Normal[v][k]) + 1e-12);
      }
    }
  }
}

TEST(CaptionTest, KnownPiecesJoinedWithTheEnergyToTwoDecimals) {
  const struct {
    OrbitalCaption caption;
    const char* text;
  } cases[] = {
      {{15, "HOMO", -9.4249, "PM7", ""}, "HOMO \u00b7 MO 15 \u00b7 \u22129.42 eV \u00b7 PM7"},
      {{16, "LUMO", 0.415, "", "beta"}, "LUMO \u00b7 MO 16 \u00b7 0.42 eV \u00b7 beta"},
      {{3, "", std::nullopt, "", ""}, "MO 3"},
      {{7, "HOMO-2", -0.004, "AM1", ""}, "HOMO-2 \u00b7 MO 7 \u00b7 0.00 eV \u00b7 AM1"},
      {{8, "", -12.005, "", ""}, "MO 8 \u00b7 \u221212.01 eV"},
  };
  for (const auto& c : cases) EXPECT_EQ(CaptionText(c.caption), c.text);
}

TEST(CaptionTest, FrontierNamesCountFromTheFilledLevels) {
  const struct {
    int number, filled;
    const char* name;
  } cases[] = {{15, 15, "HOMO"}, {13, 15, "HOMO-2"}, {16, 15, "LUMO"}, {18, 15, "LUMO+2"}, {4, 0, ""}, {1, -3, ""}};
  for (const auto& c : cases) EXPECT_EQ(FrontierName(c.number, c.filled), c.name) << c.number << " of " << c.filled;
}

TEST(SceneLookTest, DefaultLookIsClassicAndEveryPartOfAnotherLookIsNot) {
  EXPECT_TRUE(SceneLook().Classic());
  const std::function<void(SceneLook&)> changes[] = {
      [](SceneLook& l) { l.Camera = SceneLook::View::Fit; },
      [](SceneLook& l) { l.Orient = SceneLook::Orientation::Principal; },
      [](SceneLook& l) { l.Rotate[1] = 10; },
      [](SceneLook& l) { l.Background = "1,1,1"; },
      [](SceneLook& l) { l.Positive = "1,.5,0"; },
      [](SceneLook& l) { l.Transparency = 0.2; },
      [](SceneLook& l) { l.AtomStyle = SceneLook::Atoms::Balls; },
      [](SceneLook& l) { l.BondRule = SceneLook::Bonds::Covalent; },
      [](SceneLook& l) { l.Caption = "MO 1"; },
  };
  for (const auto& change : changes) {
    SceneLook look;
    change(look);
    EXPECT_FALSE(look.Classic());
  }
}
