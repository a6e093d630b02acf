/*
 * Serves the in-memory workbook model as late-bound COM objects and loads the registered add-ins
 * against them. ExcelStandIn creates one ApplicationObject, from which an add-in reaches the
 * active workbook, its sheets and single cells through small objects made on request. Each class
 * hands its member names to Object, and call receives the position of the name, so the case
 * numbers must follow that list. The wrappers hold references into the model, which has to outlive
 * them. loadAddins goes from the registry through the DLL's class factory to OnConnection;
 * unloadAddins disconnects, leaving the DLLs to the destructor.
 */
#include "excel_stand_in/excel_stand_in.h"

#include <windows.h>

#include <algorithm>

#include "excel/addin_identity.h"
#include "excel/extensibility.h"
#include "win/wide_text.h"

namespace vlrs::standin {

namespace {

using win::Narrow;

// An object with one read-only property.
class Property : public Object {
 public:
  Property(Ledger& ledger, const wchar_t* name, VARIANT value) : Object(ledger, {name}), value_(value) {}

 protected:
  // A plain copy is enough because the values passed in, a boolean or a count, own no memory.
  void call(std::size_t, WORD, const Args&, VARIANT* result) override { *result = value_; }

 private:
  VARIANT value_;
};

// One cell. Font is answered with a Property holding Bold as it was at the time of the call, so it
// does not follow later changes.
class Range : public Object {
 public:
  Range(Ledger& ledger, MemorySheet& sheet, CellAddress at)
      : Object(ledger, {L"Value", L"Text", L"NumberFormat", L"Font"}), sheet_(sheet), at_(at) {}

 protected:
  void call(std::size_t index, WORD flags, const Args& args, VARIANT* result) override {
    const bool put = flags & DISPATCH_PROPERTYPUT;
    switch (index) {
      case 0: {
        if (put) {
          VARIANT v;
          VariantInit(&v);
          VariantChangeType(&v, const_cast<VARIANT*>(&args.value()), 0, VT_BSTR);
          // The value goes in as text, as if typed: a number 5 arrives as "5" and the sheet
          // decides what it becomes.
          sheet_.setValueAsTyped(at_, Narrow(std::wstring_view(v.bstrVal, SysStringLen(v.bstrVal))));
          VariantClear(&v);
          return;
        }
        const CellValue value = sheet_.value(at_);
        switch (value.kind()) {
          case CellValue::Kind::Empty:
            return;
          case CellValue::Kind::Number:
            result->vt = VT_R8;
            result->dblVal = value.number();
            return;
          case CellValue::Kind::Boolean:
            return ReturnBool(result, value.boolean());
          default:
            return ReturnText(result, sheet_.text(at_));
        }
      }
      case 1:
        return ReturnText(result, sheet_.text(at_));
      case 2:
        return ReturnText(result, sheet_.numberFormat(at_));
      case 3: {
        VARIANT bold;
        ReturnBool(&bold, sheet_.bold(at_));
        return ReturnObject(result, new Property(ledger_, L"Bold", bold));
      }
    }
  }

 private:
  MemorySheet& sheet_;
  CellAddress at_;
};

class Worksheet : public Object {
 public:
  Worksheet(Ledger& ledger, MemorySheet& sheet)
      : Object(ledger, {L"Name", L"Cells", L"Activate", L"Rows"}), sheet_(sheet) {}

 protected:
  void call(std::size_t index, WORD, const Args& args, VARIANT* result) override {
    switch (index) {
      case 0:
        return ReturnText(result, sheet_.name());
      case 1:
        // Cells(2, 1) is row 2, column 1, the same order as the model's own cell addresses.
        return ReturnObject(
            result, new Range(ledger_, sheet_,
                              {static_cast<int>(args.integer(0)), static_cast<int>(args.integer(1))}));
      // Accepted and ignored: the active sheet of the model stays as it is.
      case 2:
        return;
      case 3: {
        VARIANT count;
        ReturnInt(&count, sheet_.rowCount());
        return ReturnObject(result, new Property(ledger_, L"Count", count));
      }
    }
  }

 private:
  MemorySheet& sheet_;
};

class Worksheets : public Object {
 public:
  Worksheets(Ledger& ledger, MemoryWorkbook& book) : Object(ledger, {L"Count", L"Item"}), book_(book) {}

 protected:
  void call(std::size_t index, WORD, const Args& args, VARIANT* result) override {
    if (index == 0) return ReturnInt(result, book_.sheetCount());
    // Item takes a name or a position, told apart by the argument's type: text looks up a name, so
    // "2" as text is not the second sheet.
    if (args.raw(0).vt == VT_BSTR) {
      MemorySheet* sheet = book_.sheetByName(Narrow(args.text(0)));
      if (!sheet) throw Refusal{L"Subscript out of range"};
      return ReturnObject(result, new Worksheet(ledger_, *sheet));
    }
    const long position = args.integer(0);
    // Positions run from 1 to sheetCount; with three sheets, 0 and 4 are refused.
    if (position < 1 || position > book_.sheetCount()) throw Refusal{L"Subscript out of range"};
    return ReturnObject(result, new Worksheet(ledger_, book_.sheet(static_cast<int>(position))));
  }

 private:
  MemoryWorkbook& book_;
};

class WorkbookObject : public Object {
 public:
  WorkbookObject(Ledger& ledger, MemoryWorkbook& book)
      : Object(ledger, {L"Name", L"Path", L"FullName", L"ReadOnly", L"Saved", L"Worksheets", L"ActiveSheet"}),
        book_(book) {}

 protected:
  void call(std::size_t index, WORD, const Args&, VARIANT* result) override {
    switch (index) {
      case 0:
        return ReturnText(result, book_.name());
      case 1:
        // A book without a path has an empty Path and its bare name as FullName. Any other gets
        // this fixed folder, whatever its path in the model is.
        return ReturnText(result, book_.path().empty() ? std::string() : std::string("C:\\data"));
      case 2:
        return ReturnText(result, book_.path().empty() ? book_.name() : book_.path());
      case 3:
        return ReturnBool(result, book_.readOnly());
      case 4:
        return ReturnBool(result, !book_.dirty());
      case 5:
        return ReturnObject(result, new Worksheets(ledger_, book_));
      case 6: {
        MemorySheet* sheet = static_cast<MemorySheet*>(book_.activeSheet());
        if (!sheet) return ReturnNothing(result);
        return ReturnObject(result, new Worksheet(ledger_, *sheet));
      }
    }
  }

 private:
  MemoryWorkbook& book_;
};

// The root object given to OnConnection. Without an active workbook or sheet, those properties
// answer Nothing instead of failing.
class ApplicationObject : public Object {
 public:
  ApplicationObject(Ledger& ledger, MemoryApplication& app, std::shared_ptr<BarsState> bars)
      : Object(ledger, {L"CommandBars", L"ActiveWorkbook", L"ActiveSheet", L"Name", L"Hwnd"}),
        app_(app),
        bars_(std::move(bars)) {}

 protected:
  void call(std::size_t index, WORD, const Args&, VARIANT* result) override {
    switch (index) {
      // Each request gets a new collection object over the same BarsState, so sinks and deleted
      // bars are shared between them.
      case 0:
        return ReturnObject(result, NewCommandBars(bars_));
      case 1: {
        auto* book = static_cast<MemoryWorkbook*>(app_.activeWorkbook());
        if (!book) return ReturnNothing(result);
        return ReturnObject(result, new WorkbookObject(ledger_, *book));
      }
      case 2: {
        auto* sheet = static_cast<MemorySheet*>(app_.activeSheet());
        if (!sheet) return ReturnNothing(result);
        return ReturnObject(result, new Worksheet(ledger_, *sheet));
      }
      case 3:
        return ReturnText(result, "Excel stand-in");
      case 4:
        return ReturnInt(result, 0);  // no main window: dialogs have no owner
    }
  }

 private:
  MemoryApplication& app_;
  std::shared_ptr<BarsState> bars_;
};

// The add-ins Excel would load at start: LoadBehavior with bit 1 set ("load at start").
std::vector<std::wstring> ListedAddins(HKEY hive) {
  std::vector<std::wstring> out;
  HKEY key = nullptr;
  if (RegOpenKeyExW(hive, excel::kExcelAddinsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    // RegEnumKeyExW overwrites length with the length of the name found, so it is reset to the
    // full buffer each round.
    DWORD length = static_cast<DWORD>(std::size(name));
    if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    DWORD behavior = 0;
    DWORD size = sizeof behavior;
    // A key without the value, or with one of another type, is left out. 3 & 1 is 1 and gets
    // listed; 2 & 1 is 0 and does not.
    if (RegGetValueW(key, name, L"LoadBehavior", RRF_RT_REG_DWORD, nullptr, &behavior, &size) ==
            ERROR_SUCCESS &&
        (behavior & 1)) {
      out.emplace_back(name);
    }
  }
  RegCloseKey(key);
  return out;
}

// A class registration as COM reads it: the user's classes first, then the machine's (Wine's own
// class root does not merge the user's in, so the stand-in reads both itself).
std::wstring ClassesText(const std::wstring& key) {
  for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    const std::wstring path = L"Software\\Classes\\" + key;
    wchar_t buffer[MAX_PATH * 2] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    if (RegGetValueW(hive, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) == ERROR_SUCCESS) {
      return buffer;
    }
  }
  return {};
}

// Creates the add-in the way COM makes an in-process object: the ProgID's class, its server DLL
// loaded, the object made by the DLL's class factory. The DLL stays loaded with the stand-in.
excel::IDTExtensibility2* CreateAddin(const std::wstring& progId, std::vector<HMODULE>& modules) {
  CLSID clsid;
  const std::wstring clsidText = ClassesText(progId + L"\\CLSID");
  if (clsidText.empty() || FAILED(CLSIDFromString(clsidText.c_str(), &clsid))) return nullptr;
  const std::wstring server = ClassesText(L"CLSID\\" + clsidText + L"\\InprocServer32");
  if (server.empty()) return nullptr;
  // With this flag the DLL's own dependencies are looked for in its folder first, not in the test
  // program's.
  HMODULE dll = LoadLibraryExW(server.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!dll) return nullptr;
  // Recorded before the factory is asked, so the destructor also deals with a DLL whose add-in
  // could not be made.
  modules.push_back(dll);
  using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  auto getClassObject =
      reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")));
  IClassFactory* factory = nullptr;
  if (!getClassObject || FAILED(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
    return nullptr;
  excel::IDTExtensibility2* addin = nullptr;
  const HRESULT made =
      factory->CreateInstance(nullptr, excel::kIidExtensibility2, reinterpret_cast<void**>(&addin));
  // The factory is done with once the object is made or refused; what is returned carries one
  // reference for the caller.
  factory->Release();
  return SUCCEEDED(made) ? addin : nullptr;
}

}  // namespace

ExcelStandIn::ExcelStandIn(ui::Ui& ui)
    : bars_(ui), state_(std::make_shared<BarsState>(BarsState{ledger_, bars_, {}, {}})) {
  app_ = new ApplicationObject(ledger_, model_, state_);
}

ExcelStandIn::~ExcelStandIn() {
  // Add-ins go first, while the Application they were given still exists. The DLLs come last,
  // since DllCanUnloadNow is to answer S_OK only when their objects are released.
  unloadAddins();
  app_->Release();
  // As COM frees unused libraries: only a DLL that holds no object any more.
  using CanUnloadNow = HRESULT(STDAPICALLTYPE*)();
  for (HMODULE dll : modules_) {
    auto canUnload =
        reinterpret_cast<CanUnloadNow>(reinterpret_cast<void*>(GetProcAddress(dll, "DllCanUnloadNow")));
    if (canUnload && canUnload() == S_OK) FreeLibrary(dll);
  }
}

std::vector<std::wstring> ExcelStandIn::loadAddins() {
  std::vector<std::wstring> connected;
  std::vector<std::wstring> listed = ListedAddins(HKEY_CURRENT_USER);
  for (auto& name : ListedAddins(HKEY_LOCAL_MACHINE)) {
    // An add-in listed in both hives is connected once, in the user's place in the order.
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) listed.push_back(name);
  }
  for (const std::wstring& progId : listed) {
    excel::IDTExtensibility2* addin = CreateAddin(progId, modules_);
    if (!addin) continue;
    SAFEARRAY* custom = nullptr;
    // A refused connection leaves the add-in out of both lists, so it gets no OnDisconnection; the
    // reference from CreateAddin is given back here.
    if (FAILED(addin->OnConnection(app_, excel::kExtConnectStartup, nullptr, &custom))) {
      addin->Release();
      continue;
    }
    addins_.push_back(addin);
    connected.push_back(progId);
  }
  return connected;
}

void ExcelStandIn::unloadAddins() {
  for (IUnknown* unknown : addins_) {
    auto* addin = static_cast<excel::IDTExtensibility2*>(unknown);
    SAFEARRAY* custom = nullptr;
    addin->OnDisconnection(excel::kExtDisconnectUserClosed, &custom);
    addin->Release();
  }
  // Emptying the list makes a second call do nothing, which the destructor relies on after an
  // explicit unloadAddins.
  addins_.clear();
}

}  // namespace vlrs::standin
