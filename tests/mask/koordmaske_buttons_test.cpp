// The mask's buttons: the consent to the map services' terms, the hand-over of the position to
// OpenTopoMap, Google Maps and Google Earth (also through a real recording xdg-open on the PATH),
// the test point, the terms pages, the matching-sheets window, the web papers and help.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/current_position/kartenparameter.h"
#include "library/controls/gformpushbutton.h"
#include "library/functions/ini_func.h"
#include "library/msgbox/textboxmb.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "mask/mapservice/map_addresses.h"
#include "mask/mask_fixture.h"
#include "platform/sys/atomic_file.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/codes.h"
#include "platform/trafo/trafolib.h"
#include "shell/busy_flag.h"
#include "shell/globals.h"
#include "shell/message/dlgmsg.h"
#include "shell/web/maker_site.h"
#include "support/fake_launcher.h"
#include "support/fake_print.h"
#include "support/fake_sound.h"
#include "support/fake_ui.h"
#include "support/paths.h"
#include "support/pdf_text.h"
#include "support/position_register.h"
#include "support/qt_app.h"

namespace bx::mask {
namespace {

using namespace platform::literals;
using Start = test::FakeLauncher::Start;

// Pins the exact addresses and the KML text for given points, then uses the same builders to state
// what the mask's buttons must open. A button reads the position from KARTENPARAMETER and the
// consent from the ini file, asks in a box if there is none, and hands an address or file to the
// launcher. Fakes stand in for host, dialogs and launcher and record what reaches them, so tests
// clear those records between steps. The last test runs the real launcher with a small script in
// place of xdg-open.
TEST(MapAddresses, AddressesAndKmlFileOfAPoint) {
  // Latitude comes first, each number has eight decimals, and the blank in the label becomes a
  // plus sign.
  EXPECT_EQ(google_maps_url(50.5, 8.25, kPositionLabel, 12),
            "https://maps.google.de/?q=50.50000000,8.25000000+(BLATTIX+Koordinate)&ll=50.50000000,8.25000000&z=12"
            "&output=html&iwloc=N");
  EXPECT_EQ(opentopomap_url(50.5, 8.25, 12), "https://opentopomap.org/marker#50.50000000|8.25000000|12");
  EXPECT_EQ(google_maps_url(-1.25, 8.125, kTestLabel, 17),
            "https://maps.google.de/?q=-1.25000000,8.12500000+(HalvornSoft)&ll=-1.25000000,8.12500000&z=17"
            "&output=html&iwloc=N");
  EXPECT_EQ(opentopomap_terms_url(), "https://opentopomap.org/about#verwendung");
  EXPECT_EQ(google_terms_url(), "https://www.google.de/intl/de_DE/help/terms_maps.html");
  // The file wants longitude before latitude, the reverse of the map addresses, and the arguments
  // follow that order. Its lines end in CR LF.
  EXPECT_EQ(kml_text(8.25, 50.5, kPositionLabel),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
            " <Folder>\r\n"
            "  <name>blattix.kml</name>\r\n"
            "  <Placemark>\r\n"
            "   <name>BLATTIX Koordinate</name>\r\n"
            "   <Point>\r\n"
            "    <coordinates>8.25000000,50.50000000,0.0</coordinates>\r\n"
            "   </Point>\r\n"
            "  </Placemark>\r\n"
            " </Folder>\r\n"
            "</kml>\r\n");
}

class KoordMaskeButtonsTest : public test::PositionRegister {
 protected:
  // The base class prepares the register first. Both flags are globals, so they are set here
  // whatever an earlier test left in them.
  void SetUp() override {
    PositionRegister::SetUp();
    core::lPositionUngueltig = false;
    shell::lBerechnungAktiv = false;
    // The mask starts without a position; each test sets the one it needs.
    mask_ = std::make_unique<DTAKOORDMASKE>(&top_, host_, [](auto, auto, auto) { return false; });
    // Has to come after the mask is made, because a new mask starts without a position.
    setze_position(9.9, 50.95);
  }
  void TearDown() override {
    // One test points this global at a local object that no longer exists when TearDown runs, so
    // the pointer is cleared before the mask is destroyed.
    shell::oMeldung = nullptr;
    // Destroyed while its parent top_ and its host are still alive.
    mask_.reset();
    PositionRegister::TearDown();
  }

  // Sets the decimal degrees and nothing else in the record. 0 and 0 count as no position.
  static void setze_position(double laenge, double breite) {
    core::KARTENPARAMETER.fGeoLangDez = laenge;
    core::KARTENPARAMETER.fGeoBreitDez = breite;
  }
  // The map-service position of the current one, as the transformation library gives it.
  static std::pair<double, double> kartendienst_position() {
    double x = 0.0;
    double y = 0.0;
    std::string text;
    // Converts from the Bessel datum to the one the map services use, so the expected addresses
    // differ from the raw 9.9 and 50.95. An EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_TRUE(platform::coordtrans(core::KARTENPARAMETER.fGeoLangDez, core::KARTENPARAMETER.fGeoBreitDez, "",
                                     platform::KS_GEODEZ, platform::BZ_BESSEL, x, y, text, platform::KS_GEODEZ,
                                     platform::BZ_KARTENDIENST, 0));
    // Longitude first, then latitude. The address builders take them the other way round.
    return {x, y};
  }
  void setze_zustimmung(const std::string& wert) {
    library::WRITEINISTRING("Copyright", "MapServerAccept", wert, host_.ini);
  }
  // A missing key reads back as an empty text, which the tests use to tell "not answered" from
  // "No".
  std::string zustimmung() const { return library::GETINISTRING("Copyright", "MapServerAccept", host_.ini); }
  // The consent box answers with button `slot` (0: closed without a button).
  void box_antwortet(int slot) {
    // The answer is stored and runs later, when the mask opens its box, so slot is captured by
    // value. The cast to a reference throws if some other dialog appears, which makes the test
    // fail.
    dialogs_.answer = [slot](QDialog& d) {
      auto& box = dynamic_cast<library::TEXTBOXMB&>(d);
      if (slot == 0) box.reject();
      else box.done(slot);
      return box.result();
    };
  }
  // One inner list for each start of xdg-open, in order of starting. Starts of other programs are
  // left out.
  std::vector<std::vector<std::string>> geoeffnet() const { return launcher_.args_of("xdg-open"); }
  // The mask writes its KML file into the folder of the ini file.
  std::string kml_datei() const { return (std::filesystem::path(host_.ini).parent_path() / "blattix.kml").string(); }
  void klick(const char* button) { mask_->control_as<QPushButton>(button)->click(); }

  QApplication& app_ = test::qt_app();
  test::FakeMaskHost host_;
  test::FakeModalDialogs dialogs_;
  test::FakeLauncher launcher_;
  // Declared before mask_, so the parent outlives its child when the members are destroyed in
  // reverse order.
  QWidget top_;
  std::unique_ptr<DTAKOORDMASKE> mask_;
};

TEST_F(KoordMaskeButtonsTest, ConsentInAnyLetterCaseOpensWithoutTheBox) {
  const auto [laenge, breite] = kartendienst_position();
  for (const char* wert : {"Yes", "YES", "yes"}) {
    setze_zustimmung(wert);
    // The launcher keeps adding to its record, so without this the second spelling would see four
    // addresses.
    launcher_.starts.clear();
    klick("BUTMAPSERVICEOTM");
    klick("BUTMAPSERVICEGM");
    // Each click gives one start with a single argument, and the map-service position appears in
    // it, not the one in the record.
    EXPECT_EQ(geoeffnet(), (std::vector<std::vector<std::string>>{{opentopomap_url(breite, laenge, 12)},
                                                                   {google_maps_url(breite, laenge, kPositionLabel, 12)}}))
        << wert;
  }
  // Counted over all three spellings, so none of them brought up the box.
  EXPECT_EQ(dialogs_.runs, 0);
}

TEST_F(KoordMaskeButtonsTest, ConsentBoxAnswers) {
  const auto [laenge, breite] = kartendienst_position();
  struct Case {
    const char* vorher;  // "" : no key
    int knopf;
    std::string nachher;
    std::vector<std::vector<std::string>> geoeffnet;
  };
  // Closing the box writes nothing, while refusing and opening the terms both store "No". Buttons
  // 3 and 4 open two addresses each, and the test point is shown at zoom 17 instead of 12.
  const std::vector<Case> cases = {
      {"", 2, "No", {}},                                                         // refused: nothing opened
      {"", 0, "", {}},                                                           // box closed: nothing
      {"", 1, "Yes", {{opentopomap_url(breite, laenge, 12)}}},                   // given: opened at once
      {"", 3, "No", {{opentopomap_terms_url()}, {google_terms_url()}}},          // terms, key written "No"
      {"No", 4, "No",
       {{google_maps_url(kTestBreite, kTestLaenge, kTestLabel, 17)}, {opentopomap_url(kTestBreite, kTestLaenge, 17)}}},
  };
  for (const Case& c : cases) {
    // Removes the answer stored by the case before. Otherwise the "Yes" of the third case would
    // keep the box from appearing in the fourth.
    std::filesystem::remove(host_.ini);
    // The first character is tested, so an empty text leaves the file without the key.
    if (*c.vorher) setze_zustimmung(c.vorher);
    launcher_.starts.clear();
    const int runs = dialogs_.runs;
    box_antwortet(c.knopf);
    mask_->PROMAPSERVICEOTM();
    // One box for each case, the stored "No" included: a refusal is kept but the question is asked
    // again.
    EXPECT_EQ(dialogs_.runs, runs + 1) << c.knopf;
    EXPECT_EQ(zustimmung(), c.nachher) << c.knopf;
    EXPECT_EQ(geoeffnet(), c.geoeffnet) << c.knopf;
  }
  // Once given, no further box.
  setze_zustimmung("Yes");
  const int runs = dialogs_.runs;
  // The consent is one key for both services, so the Google button does not ask either.
  mask_->PROMAPSERVICEGM();
  EXPECT_EQ(dialogs_.runs, runs);
}

TEST_F(KoordMaskeButtonsTest, InfoButtonKeepsAGivenConsentWhenTheTermsAreOpened) {
  setze_zustimmung("Yes");
  box_antwortet(3);
  // The info button shows the box even though the consent is given, since the answer set above
  // takes effect.
  mask_->BUTMAPSERVICEINFO_BUTTON->click();
  // With no consent stored, the same button 3 writes "No". Here it must leave the "Yes" alone.
  EXPECT_EQ(zustimmung(), "Yes");
  EXPECT_EQ(geoeffnet(), (std::vector<std::vector<std::string>>{{opentopomap_terms_url()}, {google_terms_url()}}));
  // Button 6 leads to the help page on the map services.
  box_antwortet(6);
  mask_->BUTMAPSERVICEINFO();
  EXPECT_EQ(host_.helps, (std::vector<std::string>{"a_kartendienst"}));
}

TEST_F(KoordMaskeButtonsTest, WithoutAPositionNothingIsHandedOver) {
  setze_zustimmung("Yes");
  setze_position(0.0, 0.0);
  // The hand-overs return the mask, so they chain.
  EXPECT_FALSE(mask_->PROMAPSERVICEOTM().PROMAPSERVICEGM().PROMAPSERVICEGE());
  // The consent is there, so the missing position alone is what stops all three services.
  EXPECT_TRUE(launcher_.starts.empty());
  // One hint for each of the three calls: the first refusal does not end the chain.
  EXPECT_EQ(fake.hints, (std::vector<std::string>(3, "Keine Koordinaten vorhanden!")));
  EXPECT_FALSE(std::filesystem::exists(kml_datei()));
}

TEST_F(KoordMaskeButtonsTest, GoogleEarthStartsByTheFirstWayThatWorks) {
  setze_zustimmung("Yes");
  const auto [laenge, breite] = kartendienst_position();
  const std::string kml = kml_datei();
  struct Case {
    const char* name;
    // The answer of each queried program by name. Here it is the desktop entry that xdg-mime
    // reports for the file type.
    std::map<std::string, std::string> outputs;
    // The installed programs, each with its full path. An empty map means that none is found.
    std::map<std::string, std::string> programs;
    bool start_ok;
    std::vector<Start> starts;
    bool ok;
  };
  // If Google Earth is the associated program, xdg-open gets the file. If another program is
  // associated but Google Earth is installed, it is started by its path. With neither known,
  // xdg-open is tried anyway, and the last case lets that start fail.
  const std::vector<Case> cases = {
      {"associated", {{"xdg-mime", "google-earth-pro.desktop\n"}}, {{"google-earth-pro", "/usr/bin/google-earth-pro"}},
       true, {{"xdg-open", {kml}}}, true},
      {"installed", {{"xdg-mime", "org.kde.marble.desktop\n"}}, {{"google-earth-pro", "/usr/bin/google-earth-pro"}},
       true, {{"/usr/bin/google-earth-pro", {kml}}}, true},
      {"opener", {}, {}, true, {{"xdg-open", {kml}}}, true},
      {"none", {}, {}, false, {{"xdg-open", {kml}}}, false},
  };
  // A way that fails says nothing of its own: only the mask's one error when all have failed.
  test::FakeSound sound;
  shell::DLGMSG meldung;
  shell::oMeldung = &meldung;
  for (const Case& c : cases) {
    // A new mask for each case, so nothing found out in one case can influence the next. It clears
    // the position, which is therefore set again on the next line.
    DTAKOORDMASKE mask(&top_, host_, [](auto, auto, auto) { return false; });
    setze_position(9.9, 50.95);
    launcher_.starts.clear();
    launcher_.outputs = c.outputs;
    launcher_.programs = c.programs;
    launcher_.start_ok = c.start_ok;
    host_.errors.clear();
    EXPECT_EQ(mask.PROMAPSERVICEGE(), c.ok) << c.name;
    EXPECT_EQ(launcher_.starts, c.starts) << c.name;
    // A failed start gives exactly one message at the host, a successful one gives none.
    EXPECT_EQ(host_.errors, c.ok ? std::vector<std::string>{} : std::vector<std::string>{"Google Earth konnte nicht gestartet werden"})
        << c.name;
    std::string bytes;
    ASSERT_TRUE(platform::read_file(kml, bytes));
    // The file is complete in the failing case too, because it is written before any program is
    // started.
    EXPECT_EQ(bytes, kml_text(laenge, breite, kPositionLabel)) << c.name;
    EXPECT_FALSE(meldung.STATUSFEHLER()) << c.name;
  }
}

TEST_F(KoordMaskeButtonsTest, UnwritableKmlFileIsReportedAndNothingStarts) {
  setze_zustimmung("Yes");
  // Opening a path for writing fails when a folder has that name, and this works whatever rights
  // the test runs with.
  std::filesystem::create_directory(kml_datei());  // a folder in the file's place
  EXPECT_FALSE(mask_->PROMAPSERVICEGE());
  EXPECT_EQ(host_.errors, (std::vector<std::string>{std::string("Fehler beim Öffnen: "_cp) + kml_datei()}));
  // Writing comes before starting, so after the failure no program may get a file that is not
  // there.
  EXPECT_TRUE(launcher_.starts.empty());
}

TEST_F(KoordMaskeButtonsTest, TestPointNeedsNeitherConsentNorPosition) {
  // The record has no position and the ini file no consent, the two things that stop the other map
  // buttons.
  setze_position(0.0, 0.0);
  EXPECT_EQ(&mask_->PROMAPSERVICETESTGE(), mask_.get());
  std::string bytes;
  ASSERT_TRUE(platform::read_file(kml_datei(), bytes));
  EXPECT_EQ(bytes, kml_text(kTestLaenge, kTestBreite, kTestLabel));
  // No box was shown, so the test point does not ask for the consent.
  EXPECT_EQ(dialogs_.runs, 0);
}

// The print button prints the data sheet to the file chosen in the printer set-up, on the paper
// chosen there.
TEST_F(KoordMaskeButtonsTest, PrintButtonWritesTheDataSheetToTheChosenFile) {
  test::FakePrintService printers;
  test::TempDir dir;
  // The set-up dialog counts as confirmed and returns the file and paper set below.
  printers.accept = true;
  printers.answer.pdf_file = dir.folder() + "blatt.pdf";
  printers.answer.paper = QPageSize::A5;
  klick("BUTDRUCKEN");
  // The print leaves its settings on the shared device. Dropping it keeps this file and paper out
  // of later tests.
  shell::oDrucker.reset();
  EXPECT_EQ(printers.titles, std::vector<std::string>{"Datenblatt"});
  EXPECT_NE(test::pdf_text(printers.answer.pdf_file).find("BLATTIX - Informationen"), std::string::npos);
  // A5 is 148 by 210 mm. At 72 points to the 25.4 mm inch that is 419.5 by 595.3, rounded to 420
  // by 595.
  EXPECT_EQ(test::pdf_info(printers.answer.pdf_file, "Page size"), "420 x 595 pts (A5)");
}

TEST_F(KoordMaskeButtonsTest, WindowWebPapersHelpAndEndButtons) {
  klick("BUTWEITERETK25");
  EXPECT_EQ(host_.weitere_opened, 1);
  klick("BUTORVELIN");
  // Stops here unless there is exactly one start, because the next check reads its first argument
  // by index.
  ASSERT_EQ(geoeffnet().size(), 1u);
  // The maker's papers lie on the one maker host.
  EXPECT_EQ(geoeffnet()[0][0].rfind(shell::maker_url("/"), 0), 0u) << geoeffnet()[0][0];
  klick("BUTHILFE");
  EXPECT_EQ(host_.helps, (std::vector<std::string>{"a_koordinatenmaske"}));
  klick("BUTBEENDEN");
  EXPECT_EQ(host_.ends, 1);
}

// The real launcher with a recording xdg-open first on the PATH: the started process receives
// the address as one argument.
class RecordingOpener {
 public:
  RecordingOpener() {
    namespace fs = std::filesystem;
    bin_ = fs::path(dir_.folder()) / "bin";
    fs::create_directories(bin_);
    log_ = fs::path(dir_.folder()) / "xdg-open.log";
    // The script writes each argument on a line of its own, so an address broken up by a shell on
    // the way would arrive as several lines. The log path is put in single quotes to survive
    // blanks.
    std::ofstream(bin_ / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log_.string()
                                     << "'; done\n";
    fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
    const char* old = std::getenv("PATH");
    // Copied at once, since setenv may invalidate the pointer that getenv returned.
    old_path_ = old != nullptr ? old : "";
    ::setenv("PATH", (bin_.string() + ":" + old_path_).c_str(), 1);
  }
  // The environment belongs to the whole test process, so the old path is put back for the tests
  // that follow.
  ~RecordingOpener() { ::setenv("PATH", old_path_.c_str(), 1); }
  // The recorded arguments, one a line, after waiting up to 10 s for `lines` lines.
  std::vector<std::string> lines(std::size_t expected) const {
    std::vector<std::string> out;
    for (int i = 0; i < 200; ++i) {
      // Each round reads the log again from its start, so the lines of the round before are
      // dropped first.
      out.clear();
      // Until the script has run there is no log. Opening then fails, the loop reads nothing and
      // the wait goes on.
      std::ifstream in(log_);
      for (std::string line; std::getline(in, line);) out.push_back(line);
      if (out.size() >= expected) break;
      // 200 rounds of 50 ms make up the 10 s. The opener is a separate process and may write after
      // the click has returned.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After the time is up this returns what has arrived, so a missing start shows as a failed
    // comparison and not as a hang.
    return out;
  }

 private:
  test::TempDir dir_;
  std::filesystem::path bin_;
  std::filesystem::path log_;
  std::string old_path_;
};

// Has no FakeLauncher among its members, so the mask starts real processes.
class KoordMaskeRealOpenerTest : public test::PositionRegister {
 protected:
  QApplication& app_ = test::qt_app();
  test::FakeMaskHost host_;
  QWidget top_;
};

TEST_F(KoordMaskeRealOpenerTest, AddressArrivesInTheStartedOpenerAndAFailedPositionStartsNothing) {
  // Made before the first hand-over, because the launcher finds xdg-open through the PATH set
  // here.
  RecordingOpener opener;
  core::LOESCHEN();
  DTAKOORDMASKE mask(&top_, host_, [](auto, auto, auto) { return false; });
  // With the consent stored no box opens. This fixture has no fake dialogs that could answer one.
  library::WRITEINISTRING("Copyright", "MapServerAccept", "Yes", host_.ini);
  // After a failed computation the record is empty.
  mask.PROMAPSERVICEOTM();
  EXPECT_EQ(fake.hints, (std::vector<std::string>{"Keine Koordinaten vorhanden!"}));

  core::KARTENPARAMETER.fGeoLangDez = 8.25;
  core::KARTENPARAMETER.fGeoBreitDez = 50.5;
  double x = 0.0;
  double y = 0.0;
  std::string text;
  // The same conversion the mask has to make, used to build the expected address. x is the
  // longitude and y the latitude, so they are swapped in the call below.
  ASSERT_TRUE(platform::coordtrans(8.25, 50.5, "", platform::KS_GEODEZ, platform::BZ_BESSEL, x, y, text,
                                   platform::KS_GEODEZ, platform::BZ_KARTENDIENST, 0));
  mask.PROMAPSERVICEOTM();
  // Comparing the whole list also catches an address recorded by the earlier call without a
  // position.
  EXPECT_EQ(opener.lines(1), (std::vector<std::string>{opentopomap_url(y, x, 12)}))
      << "the hand-over after the failed computation started nothing; this one started once";
  // Empties the global record, so the position set by hand does not reach another test.
  core::LOESCHEN();
}

}  // namespace
}  // namespace bx::mask
