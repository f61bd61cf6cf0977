// A package manifest as an installed desktop app carries one: default and prefixed
// namespaces, comments, a processing instruction, CDATA, entities and a character
// reference, attributes on lines of their own. UTF-8, with its declaration.
#pragma once

#include <string_view>

namespace zorv::testing_support {

// Parsed once per test in tests/xml/manifest_test.cpp and saved and reloaded there. The utf-8
// declaration gives code page 65001. The root carries five attributes, with xmlns:uap third and
// IgnorableNamespaces fifth. Applications holds two comments and two Application elements, and the
// processing instruction sits directly under Package. The second application's Square44x44Logo is
// empty, so the logo lookup falls through to the next name. The Description mixes an entity with a
// character reference. Being a raw string, each backslash in the asset paths is a single
// character.
inline constexpr std::string_view kPackageManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Package manifest of the Larkspur Notes sample app. -->
<Package
  xmlns="http://schemas.example.org/appx/manifest/foundation/windows10"
  xmlns:mp="http://schemas.example.org/appx/2014/phone/manifest"
  xmlns:uap="http://schemas.example.org/appx/manifest/uap/windows10"
  xmlns:rescap="http://schemas.example.org/appx/manifest/foundation/windows10/restrictedcapabilities"
  IgnorableNamespaces="uap mp rescap">

  <Identity Name="Larkspur.Notes" Publisher="CN=Larkspur Software, O=Larkspur, C=CN"
            Version="2.4.1.0" ProcessorArchitecture="x64" />
  <mp:PhoneIdentity PhoneProductId="7f3b2c1e-9a4d-4e8b-b6a1-2d5c0e9f4a11"
                    PhonePublisherId="00000000-0000-0000-0000-000000000000"/>

  <Properties>
    <DisplayName>Larkspur Notes</DisplayName>
    <PublisherDisplayName>Larkspur Software</PublisherDisplayName>
    <Logo>Assets\StoreLogo.png</Logo>
    <uap:SupportedUsers>multiple</uap:SupportedUsers>
  </Properties>

  <Dependencies>
    <TargetDeviceFamily Name="Windows.Desktop" MinVersion="10.0.17763.0" MaxVersionTested="10.0.22621.0" />
  </Dependencies>

  <Resources>
    <Resource Language="en-us" />
    <Resource Language="zh-cn" />
  </Resources>

  <?app-build channel="stable" number='1187'?>
  <Applications>
    <!-- The main window. -->
    <Application Id="App" Executable="Larkspur.Notes.exe" EntryPoint="Larkspur.Notes.App">
      <uap:VisualElements
        DisplayName="Larkspur Notes"
        Description="Notes &amp; lists &#8212; 笔记"
        BackgroundColor="transparent"
        Square150x150Logo="Assets\Square150x150Logo.png"
        Square44x44Logo="Assets\Square44x44Logo.png">
        <uap:DefaultTile Wide310x150Logo="Assets\Wide310x150Logo.png" />
        <uap:SplashScreen Image="Assets\SplashScreen.png" />
      </uap:VisualElements>
      <Extensions>
        <uap:Extension Category="windows.protocol">
          <uap:Protocol Name="larkspur-notes" />
        </uap:Extension>
      </Extensions>
    </Application>
    <!-- The quick-capture window: it isn't listed under its own name. -->
    <Application Id="QuickCapture" Executable="Larkspur.Notes.exe" EntryPoint="Larkspur.Notes.Capture">
      <uap:VisualElements DisplayName="ms-resource:CaptureName" Description="ms-resource:CaptureDescription"
        BackgroundColor="#1E4D8C" Square150x150Logo="Assets\Capture150.png" Square44x44Logo="">
        <uap:DefaultTile><![CDATA[<tile kind="capture"/>]]></uap:DefaultTile>
      </uap:VisualElements>
    </Application>
  </Applications>

  <Capabilities>
    <Capability Name="internetClient" />
    <rescap:Capability Name="runFullTrust" />
  </Capabilities>
</Package>
)";

}  // namespace zorv::testing_support
