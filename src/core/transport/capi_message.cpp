/*
 * Builds outgoing CAPI messages as byte vectors and reads command names, info codes and error
 * texts back for incoming ones. Every builder ends in capi_message, which allocates zeroed bytes
 * and writes the header; the requests that start with a PLCI or NCCI go through identifier_req in
 * between. Builders then write just the parameters that differ from zero, so a length must already
 * count the zero bytes that stand for defaults and empty structs. The readers index the raw bytes
 * without a length check, so the caller has to pass a complete message. Nothing here keeps state
 * between calls.
 */
#include "transport/capi_message.h"

#include <cstdio>

namespace zeti {

namespace {

// The bytes of a text reach the caller of capi_info_text unconverted, so anything that shows them
// must expect this character set and not UTF-8.
struct InfoText {
  uint16_t code;
  const char* text;  // Windows character set
};

// A hex escape swallows every hex digit that follows it, so a literal is split where the next
// letter could be one: "Au\xdf" "er" joined in one literal would read the escape as \xdfe. Keep
// the split when editing a text. The lookup scans from the top and takes the first match, so each
// code should appear once.
constexpr InfoText kInfoTexts[] = {
    {0x1001, "API Registrierung"},
    {0x1002, "Applikations-ID"},
    {0x1003,
     "ung\xfc"
     "ltiges Message Format"},
    {0x1004,
     "ung\xfc"
     "ltiges Message Kommando/Subkommando"},
    {0x1005, "TX Messagequeue voll"},
    {0x1006, "RX Messagequeue leer"},
    {0x1007,
     "RX Messagequeue \xdc"
     "berlauf"},
    {0x1008, "API Abmeldung"},
    {0x1009, "Message-Element im Realmode nicht adressierbar"},
    {0x2001,
     "ung\xfc"
     "ltige Controller-Nummer"},
    {0x2002,
     "ung\xfc"
     "ltiger PLCI"},
    {0x2003,
     "ung\xfc"
     "ltiger NCCI"},
    {0x2004,
     "ung\xfc"
     "ltiger Typ"},
    {0x3101, "Kodierung B-Channel"},
    {0x3102, "Kodierung Info-Mask"},
    {0x3103, "Kodierung EAZ-Mask"},
    {0x3104, "Kodierung SI-Mask"},
    {0x3105, "Kodierung B2-Protokoll"},
    {0x3106, "Kodierung DLPD"},
    {0x3107, "Kodierung B3-Protokoll"},
    {0x3108, "Kodierung NCPD"},
    {0x3109, "Kodierung NCPI"},
    {0x310a, "Kodierung reserved Flags"},
    {0x3201, "Controller intern"},
    {0x3202,
     "EAZ \xfc"
     "berschneidung bei LISTEN"},
    {0x3203,
     "Funktion nicht unterst\xfc"
     "tzt"},
    {0x3204, "PLCI ist noch nicht aktiv"},
    {0x3205, "NCCI ist noch nicht aktiv"},
    {0x3206,
     "B2-Protokoll nicht unterst\xfc"
     "tzt"},
    {0x3207,
     "B2-Protokoll Wechsel derzeit unm\xf6"
     "glich"},
    {0x3208,
     "B3-Protokoll nicht unterst\xfc"
     "tzt"},
    {0x3209,
     "B3-Protokoll Wechsel derzeit unm\xfc"
     "glich"},
    {0x320a,
     "DLPD nicht unterst\xfc"
     "tzt"},
    {0x320b,
     "NCPD nicht unterst\xfc"
     "tzt"},
    {0x320c,
     "NCPI nicht unterst\xfc"
     "tzt"},
    {0x320d,
     "B3-Datenblockgr\xf6\xdf"
     "e nicht unterst\xfc"
     "tzt"},
    {0x3301, "Fehler beim Aufbau D-Kanal Ebene 1"},
    {0x3302, "Fehler beim Aufbau D-Kanal Ebene 2"},
    {0x3303, "Fehler beim Aufbau B-Kanal Ebene 1"},
    {0x3304, "Fehler beim Aufbau B-Kanal Ebene 2"},
    {0x3305, "Abbruch der Verbindung D-Kanal Ebene 1"},
    {0x3306, "Abbruch der Verbindung D-Kanal Ebene 2"},
    {0x3307, "Abbruch der Verbindung D-Kanal Ebene 3"},
    {0x3308, "Abbruch der Verbindung B-Kanal Ebene 1"},
    {0x3309, "Abbruch der Verbindung B-Kanal Ebene 2"},
    {0x330a, "Abbruch der Verbindung B-Kanal Ebene 2"},
    {0x330b, "Wiederherstellung der Verbindung B-Kanal Ebene 2"},
    {0x330c, "Wiederherstellung der Verbindung B-Kanal Ebene 3"},
    {0x3481,
     "Ung\xfc"
     "ltige Call-Reference"},
    {0x3483, "Service nicht implementiert"},
    {0x3487, "Anruferidentit\xe4t unbekannt"},
    {0x3488, "Anruferidentit\xe4t bereits verwendet"},
    {0x348a,
     "Kein Kanal verf\xfc"
     "gbar"},
    {0x3490, "Facility-Request nicht implementiert"},
    {0x3491, "Facility-Request nicht beantragt"},
    {0x34a0, "Abgehende Rufe gesperrt"},
    {0x34a1,
     "Anwenderzugriff besch\xe4"
     "ftigt"},
    {0x34a2, "Kein Zugriff zur geschl. Benutzergruppe"},
    {0x34a3, "Geschl. Benutzergruppe existiert nicht"},
    {0x34a5,
     "Kommunikationsbeziehung nicht unterst\xfc"
     "tzt"},
    {0x34b5,
     "Gegenstelle nicht verf\xfc"
     "gbar"},
    {0x34b8, "Nummer hat sich ge\xe4ndert"},
    {0x34b9,
     "Au\xdf"
     "er Betrieb"},
    {0x34ba, "Keine Reaktion"},
    {0x34bb, "Besetzt"},
    {0x34bd, "Eingehende Rufe gesperrt"},
    {0x34be, "Rufannahme verweigert"},
    {0x34d9, "Network Congestion"},
    {0x34da, "Gegenstelle bereit"},
    {0x34f0, "Local Procedure Error"},
    {0x34f1, "Remote Procedure Error"},
    {0x34f2, "Gegenstelle geparkt"},
    {0x34f3, "Gegenstelle entparkt"},
    {0x34ff, "User-User Information lokal verworfen"},
};

// The names are string literals, so a pointer handed out by capi_command_name stays valid for the
// whole run.
struct CommandName {
  uint8_t command;
  const char* name;
};

// The codes have gaps, such as from 0x09 to 0x40, so the table is searched by code and not
// indexed.
constexpr CommandName kCommandNames[] = {
    {kCapiConnect, "CONNECT"},
    {kCapiConnectActive, "CONNECT_ACTIVE"},
    {kCapiDisconnect, "DISCONNECT"},
    {kCapiListen, "LISTEN"},
    {kCapiGetParams, "GET_PARAMS"},
    {kCapiInfo, "INFO"},
    {kCapiData, "DATA"},
    {kCapiConnectInfo, "CONNECT_INFO"},
    {kCapiSelectB2Protocol, "SELECT_B2_PROTOCOL"},
    {kCapiSelectB3Protocol, "SELECT_B3_PROTOCOL"},
    {kCapiListenB3, "LISTEN_B3"},
    {kCapiConnectB3, "CONNECT_B3"},
    {kCapiConnectB3Active, "CONNECT_B3_ACTIVE"},
    {kCapiDisconnectB3, "DISCONNECT_B3"},
    {kCapiGetB3Params, "GET_B3_PARAMS"},
    {kCapiDataB3, "DATA_B3"},
    {kCapiResetB3, "RESET_B3"},
};

// A request with a PLCI or NCCI and one byte after it, then an empty struct.
CapiMessage identifier_req(uint16_t length, uint16_t app, uint8_t command, uint16_t n,
                           uint16_t id) {
  // The identifier fills bytes 8 and 9, right after the header, so length must be at least 10.
  // Whatever lies behind it stays zero until the caller writes it.
  CapiMessage m = capi_message(length, app, command, kCapiReq, n);
  capi_put_word(m.data(), 8, id);
  return m;
}

}  // namespace

// Needs a length of at least 8, because the header is written without a check.
CapiMessage capi_message(uint16_t length, uint16_t application, uint8_t command, uint8_t subcommand,
                         uint16_t number) {
  CapiMessage m(length, 0);
  // The stored length counts the header too: an 11-byte message starts with the bytes 0B 00.
  capi_put_word(m.data(), 0, length);
  capi_put_word(m.data(), 2, application);
  m[4] = command;
  m[5] = subcommand;
  capi_put_word(m.data(), 6, number);
  return m;
}

const char* capi_command_name(uint8_t command) {
  for (const CommandName& c : kCommandNames)
    if (c.command == command) return c.name;
  // An unknown code still gives a printable text, so callers need no null check.
  return "UNKNOWN";
}

const char* capi_subcommand_name(uint8_t subcommand) {
  constexpr const char* kNames[] = {"REQ", "CONF", "IND", "RESP"};
  return subcommand < 4 ? kNames[subcommand] : "???";
}

// The fixed part ends at byte 16, so the number struct starts at 17. A struct of 5 bytes gives
// length 22 and fills bytes 17 to 21. It is copied as it stands, so it must bring its own length
// byte.
CapiMessage capi_connect_req(uint16_t app, uint16_t n, const CapiConnectRequest& r) {
  CapiMessage m =
      capi_message(static_cast<uint16_t>(17 + r.called.size()), app, kCapiConnect, kCapiReq, n);
  m[8] = r.controller;
  m[9] = r.b_channel;
  capi_put_dword(m.data(), 10, r.info_mask);
  m[14] = r.service;
  m[15] = r.service_add;
  m[16] = r.source_eaz;
  for (size_t i = 0; i < r.called.size(); ++i) m[17 + i] = r.called[i];
  return m;
}

// 11 bytes are the header (8), the PLCI (2) and the cause (1).
CapiMessage capi_disconnect_req(uint16_t app, uint16_t n, uint16_t plci) {
  return identifier_req(11, app, kCapiDisconnect, n, plci);  // cause 0
}

CapiMessage capi_select_b2_req(uint16_t app, uint16_t n, uint16_t plci, uint8_t protocol) {
  // 12 bytes: one for the protocol at 10 and one at 11, whose zero is the length byte of the empty
  // struct.
  CapiMessage m = identifier_req(12, app, kCapiSelectB2Protocol, n, plci);
  m[10] = protocol;  // and an empty DLPD
  return m;
}

CapiMessage capi_select_b3_req(uint16_t app, uint16_t n, uint16_t plci, uint8_t protocol) {
  CapiMessage m = identifier_req(12, app, kCapiSelectB3Protocol, n, plci);
  m[10] = protocol;  // and an empty NCPD
  return m;
}

// Ten bytes, because nothing follows the PLCI.
CapiMessage capi_listen_b3_req(uint16_t app, uint16_t n, uint16_t plci) {
  return identifier_req(10, app, kCapiListenB3, n, plci);
}

CapiMessage capi_connect_b3_req(uint16_t app, uint16_t n, uint16_t plci) {
  return identifier_req(11, app, kCapiConnectB3, n, plci);  // empty NCPI
}

CapiMessage capi_disconnect_b3_req(uint16_t app, uint16_t n, uint16_t ncci) {
  return identifier_req(11, app, kCapiDisconnectB3, n, ncci);  // empty NCPI
}

CapiMessage capi_data_b3_req(uint16_t app, uint16_t n, uint16_t ncci, uint16_t length,
                             uint32_t data, uint8_t block) {
  // After the NCCI come the length at 10, the pointer at 12 to 15, the block number at 16 and the
  // flags at 17 and 18, 19 bytes in all. The message carries only the pointer, so the data itself
  // must stay in place while it is being sent.
  CapiMessage m = identifier_req(19, app, kCapiDataB3, n, ncci);
  capi_put_word(m.data(), 10, length);
  capi_put_dword(m.data(), 12, data);
  m[16] = block;  // flags 0
  return m;
}

// Reads the indication up to byte 9, and byte 16 as well for DATA_B3, so it must be at least 10 or
// 17 bytes long.
CapiMessage capi_response(const uint8_t* ind) {
  const uint8_t command = ind[4];
  const uint16_t app = capi_word(ind, 2), n = capi_word(ind, 6), id = capi_word(ind, 8);
  // Ten bytes cover the header and the identifier. CONNECT adds the reject byte and DATA_B3 the
  // block number, which makes 11; CONNECT_B3 adds the reject byte and an empty struct, which makes
  // 12.
  uint16_t length = 10;
  if (command == kCapiConnect || command == kCapiDataB3) length = 11;
  if (command == kCapiConnectB3) length = 12;
  // Application id and message number are taken over from the indication, so the response can be
  // matched to it.
  CapiMessage m = capi_message(length, app, command, kCapiResp, n);
  capi_put_word(m.data(), 8, id);
  if (command == kCapiDataB3) m[10] = ind[16];  // the indication's block number
  return m;  // CONNECT and CONNECT_B3: reject 0; CONNECT_B3: an empty NCPI
}

uint16_t capi_conf_info(const uint8_t* conf) {
  // The offset follows from what stands before the code, counted from byte 8: two identifiers of
  // two bytes each put it at 12. Two bytes are read there, so such a confirmation needs at least
  // 14 bytes.
  switch (conf[4]) {
    case kCapiListen: return capi_word(conf, 9);
    case kCapiGetParams:
    case kCapiConnectB3:
    case kCapiGetB3Params: return capi_word(conf, 12);
    case kCapiDataB3: return capi_word(conf, 11);
    default: return capi_word(conf, 10);
  }
}

std::string capi_info_text(uint16_t code) {
  // The longest head, "Info 0x34bb\n\r", takes 13 characters and the terminating zero, so 16 bytes
  // are enough for any 16-bit code.
  char head[16];
  for (const InfoText& t : kInfoTexts) {
    if (t.code != code) continue;
    std::snprintf(head, sizeof head, "Info 0x%04x\n\r", code);
    return head + std::string(t.text);
  }
  // Unknown codes print their hex digits in capitals and known ones in small letters; code that
  // compares these texts depends on the difference.
  std::snprintf(head, sizeof head, "Info 0x%04X\n\r", code);
  return head + std::string("Unbekannter Fehler");
}

}  // namespace zeti
