; The Excel add-in's installer: installs the DLL that fits the Office found (32- or 64-bit) for the
; current user, registers it with the DLL's own per-user registration, and leaves an uninstaller that
; unregisters it and removes every file and key the installer made, and the add-in's own settings.
;   makensis -DDLL32=FILE -DDLL64=FILE -DOUTFILE=FILE [-DVERSION=X.Y.Z] vlrs-excel-addin.nsi
; Options of the installer: /S (silent), /BITS=32 or /BITS=64 (no look at the registry).
Unicode true
!include "LogicLib.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!ifndef DLL32 | DLL64 | OUTFILE
  !error "give -DDLL32=, -DDLL64= and -DOUTFILE="
!endif
!ifndef VERSION
  !define VERSION "0.1.0"
!endif
!define PRODUCT "VLRS Excel add-in"
!define DLL "vlrs-excel-addin.dll"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vlrs-excel-addin"
; Where the add-in keeps its settings (the classic per-application settings key).
!define SETTINGS_PARENT "Software\VB and VBA Program Settings"
!define SETTINGS_KEY "${SETTINGS_PARENT}\DOZ_IzazureduruExcel"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\VLRS Excel"
SetCompressor /SOLID lzma
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var Bitness

; Office 2010 and later name their bitness (x86 or x64) under Outlook's key, Click-to-Run under its
; configuration; Excel 2003 (11.0) and 2007 (12.0) exist for 32 bits only.
Function ReadOfficeBitness
  StrCpy $Bitness ""
  ${If} ${RunningX64}
    SetRegView 64
    Call ReadBitnessInView
    SetRegView 32
  ${EndIf}
  ${If} $Bitness == ""
    Call ReadBitnessInView
  ${EndIf}
  ${If} $Bitness == ""
    ReadRegStr $0 HKLM "SOFTWARE\Microsoft\Office\12.0\Excel\InstallRoot" "Path"
    ReadRegStr $1 HKLM "SOFTWARE\Microsoft\Office\11.0\Excel\InstallRoot" "Path"
    ${If} "$0$1" != ""
      StrCpy $Bitness 32
    ${EndIf}
  ${EndIf}
  ${IfNot} ${RunningX64}
    StrCpy $Bitness 32
  ${EndIf}
FunctionEnd

Function ReadBitnessInView
  ReadRegStr $0 HKLM "SOFTWARE\Microsoft\Office\ClickToRun\Configuration" "Platform"
  ${If} $0 == ""
    ReadRegStr $0 HKLM "SOFTWARE\Microsoft\Office\16.0\Outlook" "Bitness"
  ${EndIf}
  ${If} $0 == ""
    ReadRegStr $0 HKLM "SOFTWARE\Microsoft\Office\15.0\Outlook" "Bitness"
  ${EndIf}
  ${If} $0 == ""
    ReadRegStr $0 HKLM "SOFTWARE\Microsoft\Office\14.0\Outlook" "Bitness"
  ${EndIf}
  ${If} $0 == "x64"
    StrCpy $Bitness 64
  ${ElseIf} $0 == "x86"
    StrCpy $Bitness 32
  ${EndIf}
FunctionEnd

; The regsvr32 of the DLL's architecture: the installer is a 32-bit program, which reaches the 64-bit
; system folder as Sysnative.
!macro Regsvr32 options
  ${If} $Bitness == 64
    ExecWait '"$WINDIR\Sysnative\regsvr32.exe" ${options} "$INSTDIR\${DLL}"' $0
  ${ElseIf} ${RunningX64}
    ExecWait '"$WINDIR\SysWOW64\regsvr32.exe" ${options} "$INSTDIR\${DLL}"' $0
  ${Else}
    ExecWait '"$WINDIR\System32\regsvr32.exe" ${options} "$INSTDIR\${DLL}"' $0
  ${EndIf}
!macroend

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/BITS=" $Bitness
  ${If} ${Errors}
    Call ReadOfficeBitness
  ${EndIf}
  ${If} $Bitness != 32
  ${AndIf} $Bitness != 64
    ; No Office found: ask, or take the 32-bit add-in that Excel 2003 and 2007 load.
    MessageBox MB_YESNO|MB_ICONQUESTION "No Microsoft Office was found on this computer.$\r$\n$\r$\nInstall the add-in for 64-bit Office? (No installs it for 32-bit Office, which Excel 2003 and 2007 are.)" /SD IDNO IDYES bits64
    StrCpy $Bitness 32
    Goto chosen
    bits64:
    StrCpy $Bitness 64
    chosen:
  ${EndIf}
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  ${If} $Bitness == 64
    File "/oname=${DLL}" "${DLL64}"
  ${Else}
    File "/oname=${DLL}" "${DLL32}"
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The VLRS Excel authors"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Bitness" "$Bitness"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  !insertmacro Regsvr32 "/s"
  ${If} $0 != 0
    ; Nothing stays behind of an add-in Office could not load.
    DetailPrint "regsvr32 could not register ${DLL} (exit status $0)"
    SetOutPath "$TEMP"
    Delete "$INSTDIR\${DLL}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    MessageBox MB_OK|MB_ICONSTOP "The add-in could not be registered (regsvr32 exit status $0)." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
SectionEnd

Function un.onInit
  ReadRegStr $Bitness HKCU "${UNINSTALL_KEY}" "Bitness"
FunctionEnd

Section "Uninstall"
  !insertmacro Regsvr32 "/u /s"
  Delete "$INSTDIR\${DLL}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The add-in's own settings (logins, proxy) go with it; other programs' settings stay.
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "${SETTINGS_PARENT}"
SectionEnd
