; SPDX-License-Identifier: MIT
; mapview's installer for Windows, made on Debian by
; `bash tools/package.sh windows`, which defines VERSION, ICON, STAGE (the
; folder with mapview.exe and images/) and OUTFILE. It installs for all
; users into Program Files when it may, else for the user alone into
; their programs folder; adds a Start-menu entry; and registers an
; uninstaller where Windows lists installed programs, which removes
; everything it installed. /S installs silently.
Unicode true
; A 64-bit stub: Windows on x64 runs either, but a 64-bit-only Wine only this.
Target amd64-unicode

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "mapview"
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\mapview"

Name "mapview"
OutFile "${OUTFILE}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "mapview"
VIAddVersionKey "FileDescription" "mapview installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT License, mapview developers"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "mapview"
  SetOutPath "$INSTDIR"
  File "${STAGE}/mapview.exe"
  SetOutPath "$INSTDIR\images"
  File "${STAGE}/images/0.bmp"
  File "${STAGE}/images/1.bmp"
  File "${STAGE}/images/2.bmp"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\mapview.lnk" "$INSTDIR\mapview.exe" "" "$INSTDIR\mapview.exe" 0
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "mapview"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "mapview developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mapview.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\mapview.lnk"
  Delete "$INSTDIR\images\0.bmp"
  Delete "$INSTDIR\images\1.bmp"
  Delete "$INSTDIR\images\2.bmp"
  RMDir "$INSTDIR\images"
  Delete "$INSTDIR\mapview.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The user's programs folder, where this made it and nothing else is in it.
  StrCmp $MultiUser.InstallMode CurrentUser 0 +2
    RMDir "$INSTDIR\.."
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
