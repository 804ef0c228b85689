; The Windows installer of the engineers' programs: the command-line tool tavelin-fw.exe and
; the engineering program tavelin-fwupdate-engineering.exe (with a Start menu entry), and an
; uninstaller registered under Programs and Features. scripts/package-windows runs makensis
; with the version, the folder of the stripped programs, the programs' icon file (the build
; draws it) and the output file:
;   makensis -DVERSION=0.1.0 -DPROGRAMS=DIR -DICON=FILE -DOUTFILE=FILE tavelin-fw-tools.nsi
; Silent use: setup.exe /S [/D=FOLDER], and uninstall.exe /S.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!include "MUI2.nsh"

!define PRODUCT "TAVELIN firmware-update tool"
!define PUBLISHER "TAVELIN"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TAVELIN firmware-update tools"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\TAVELIN\Firmware Update Tool"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 TAVELIN. All rights reserved."
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup: the engineers' programs"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "tavelin-fw and the engineering program"
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\tavelin-fw.exe"
  File "${PROGRAMS}\tavelin-fwupdate-engineering.exe"
  ; For every user of the machine, as the programs are; its browse commands find the image.
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\TAVELIN"
  CreateShortcut "$SMPROGRAMS\TAVELIN\TAVELIN Q2 Firmware Update (engineering).lnk" \
    "$INSTDIR\tavelin-fwupdate-engineering.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} (engineering)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; Only what the installer put there: a folder the user added files to stays.
  Delete "$INSTDIR\tavelin-fw.exe"
  Delete "$INSTDIR\tavelin-fwupdate-engineering.exe"
  SetShellVarContext all
  Delete "$SMPROGRAMS\TAVELIN\TAVELIN Q2 Firmware Update (engineering).lnk"
  RMDir "$SMPROGRAMS\TAVELIN"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES\TAVELIN"  ; the default folder's parent, when nothing else is in it
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
