// The server's status of a project's buildings: the query and the reading
// of its text (a count, then seven TAB-separated fields per building).
#include "jobbook/project/projectdata.h"
#include "morv/numbers.h"
#include "morv/registry.h"
#include "morv/text.h"
#include "platform/os/settings.h"
#include "tether/exchange/tether.h"

namespace {
constexpr char16_t kServerAddressPath[] = u"SOFTWARE\\Morv\\Kivsuite\\Settings\\ServerAddress";
constexpr int kFieldsPerBuilding = 7;
}  // namespace

CString CTether::GetServerAddress() {
    CString host;
    if (!SRegKey::GetString(HKEY_LOCAL_MACHINE, CString(kServerAddressPath), host) || host.IsEmpty())
        host = kDefaultServerHost;
    return host;
}

CTether::Reply CTether::GetBuildingsStatus(SProjectData* project, CTether*& socket) {
    const CString host = GetServerAddress();
    return GetBuildingsStatus(project, socket, host, tether::kServerPort);
}

CTether::Reply CTether::GetBuildingsStatus(SProjectData* project, CTether*& socket, const char16_t* host, UINT port) {
    Reply result{tether::ReplyLocalError, CString()};
    if (!project) return result;
    delete socket;
    socket = nullptr;
    socket = CreateOne(Module5);
    if (socket && (!socket->Create(0, 1, nullptr) || !socket->Connect(host, port))) {
        socket->Close();
        delete socket;
        socket = nullptr;
    }
    result = {tether::ReplyRequestFailed, CString(tether::kStatusConnectFailedText)};
    if (socket) {
        const tether::Bytes request = tether::MakeStatusRequest(project->ProjectID);
        socket->Send(request.data(), static_cast<int>(request.size()));
        result = socket->WaitForReturning();
        socket->Close();
        delete socket;
        socket = nullptr;
    }
    return result;
}

void CTether::ParseBuildingsStatus(CString text, BuildingArray& rows) {
    try {
        CArray<CStringW, const CStringW&> fields;
        DivideString(fields, text, u"\t", true);
        const INT_PTR count = fields.GetSize();
        if (count == 0) return;
        const int n = AtoI(fields[0].GetString());
        auto date = [](const CStringW& field) {
            return COleDateTime(field == u"null" ? 0.0 : AtoF(field.GetString()));
        };
        for (INT_PTR i = 0; i < n; ++i) {
            const INT_PTR first = kFieldsPerBuilding * i + 1;
            if (first + kFieldsPerBuilding - 1 >= count) return;  // the row is incomplete
            SimpleBuilding row;
            row.BuildingID = static_cast<DWORD>(AtoI(fields[first].GetString()));
            row.SecondID = static_cast<DWORD>(AtoI(fields[first + 1].GetString()));
            row.Name = fields[first + 2];
            row.FirstDate = date(fields[first + 3]);
            row.SecondDate = date(fields[first + 4]);
            row.UpdatedDate = date(fields[first + 5]);
            row.UploadedDate = date(fields[first + 6]);
            rows.Add(row);
        }
    } catch (CException&) {
        // A malformed text never raises to the caller.
    }
}
