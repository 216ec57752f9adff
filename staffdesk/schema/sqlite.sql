-- The tables of the customer and staff directory.

CREATE TABLE [CompanyList] (
    [CompanyID] INTEGER NOT NULL,
    [CompanyName] TEXT NULL,
    [CompanyNameRuby] TEXT NULL,
    [Branch] TEXT NULL,
    [BusinessID] INTEGER NULL,
    [PostNo] TEXT NULL,
    [PrefectureID] INTEGER NULL,
    [Address] TEXT NULL,
    [Tel] TEXT NULL,
    [Fax] TEXT NULL,
    [SpeedDial] INTEGER NULL,
    [CutoffDay] INTEGER NULL,
    [PaymentDay] INTEGER NULL,
    [AccountingCharge] TEXT NULL,
    [AccountingStation] TEXT NULL,
    [AccountingPostalCode] TEXT NULL,
    [AccountingPrefectureID] INTEGER NULL,
    [AccountingAddress] TEXT NULL,
    [AccountingTel] TEXT NULL,
    [AccountingFax] TEXT NULL,
    [AccountingFlags] INTEGER NULL,
    [TradingFlags] INTEGER NULL,
    [OptionFlags] INTEGER NULL,
    [CreatorID] INTEGER NULL,
    [CreatedDate] TEXT NULL,
    [UpdaterID] INTEGER NULL,
    [UpdatedDate] TEXT NULL,
    [StationList] TEXT NULL,
    [Comment] TEXT NULL,
    [ChargeCompanyName] TEXT NULL,
    [AccountingMemo] TEXT NULL,
    PRIMARY KEY ([CompanyID])
);

CREATE TABLE [UserList] (
    [UserID] INTEGER NOT NULL,
    [CompanyID] INTEGER NULL,
    [Name] TEXT NULL,
    [NameRuby] TEXT NULL,
    [Station] TEXT NULL,
    [Post] TEXT NULL,
    [MobilePhone] TEXT NULL,
    [SpeedDial] INTEGER NULL,
    [Email] TEXT NULL,
    [Account] TEXT NULL,
    [Password] TEXT NULL,
    [Comment] TEXT NULL,
    [CreatorID] INTEGER NULL,
    [CreatedDate] TEXT NULL,
    [UpdaterID] INTEGER NULL,
    [UpdatedDate] TEXT NULL,
    PRIMARY KEY ([UserID])
);

CREATE TABLE [Business] (
    [BusinessID] INTEGER NOT NULL,
    [IndexNum] INTEGER NULL,
    [Name] TEXT NULL,
    [NameRuby] TEXT NULL,
    [Deleted] INTEGER NULL,
    PRIMARY KEY ([BusinessID])
);

CREATE TABLE [DistrictMaster] (
    [DistrictID] INTEGER NOT NULL,
    [District] TEXT NULL,
    PRIMARY KEY ([DistrictID])
);

CREATE TABLE [Prefecture] (
    [PrefectureID] INTEGER NOT NULL,
    [Name] TEXT NULL,
    [DistrictID] INTEGER NULL,
    PRIMARY KEY ([PrefectureID])
);

CREATE TABLE [MORVStationMaster] (
    [MORVStationID] INTEGER NOT NULL,
    [StationName] TEXT NULL,
    [OrderNumber] INTEGER NULL,
    PRIMARY KEY ([MORVStationID])
);

CREATE TABLE [MORVTeamMaster] (
    [MORVStationID] INTEGER NOT NULL,
    [MORVTeamID] INTEGER NOT NULL,
    [TeamName] TEXT NULL,
    PRIMARY KEY ([MORVStationID], [MORVTeamID])
);

CREATE TABLE [MORVAssignmentMaster] (
    [MORVAssignmentID] INTEGER NOT NULL,
    [UserID] INTEGER NULL,
    [AssignmentStartDate] TEXT NULL,
    [AssignmentEndDate] TEXT NULL,
    [MORVStationID] INTEGER NULL,
    [MORVTeamID] INTEGER NULL,
    PRIMARY KEY ([MORVAssignmentID])
);

